/*
 * Carries the player through spawning, death and return. The various spawn calls all end in
 * spawnRoutine, which replaces the current player over several frames and loads its stats from the
 * save record. KillPlayer only deactivates the player, so revive can switch the same object back
 * on, while chooseResetPlayer destroys it, resets the record and spawns a new one. Cursor state,
 * the death view and region membership are switched along with these steps.
 */
#include "game/player/spawn_handler.h"
#include "game/common/scene_instance.h"

#include <cmath>

#include "common/random.h"
#include "engine/ads/ads.h"
#include "engine/app/preferences.h"
#include "engine/assets/catalogue.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "game/frontend/customize_option.h"
#include "game/inventory/clothing_manager.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inventory_slot.h"
#include "game/persistence/save_data.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/after_death.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement_handler.h"
#include "game/world/regions/region_manager.h"

engine::Ref<SpawnHandler> SpawnHandler::instance;

namespace {

// Both overloads accept an unset reference and do nothing, so callers can show or hide optional
// screens without checking them first.
void show(const engine::Ref<engine::Object>& o, bool visible) {
  if (o) o->setActive(visible);
}

void show(const engine::Ref<engine::ui::Canvas>& canvas, bool visible) {
  if (canvas) canvas->setEnabled(visible);
}

}  // namespace

void SpawnHandler::awake() {
  show(loadingScreen, true);
  claimInstance(instance, this, SecondInstance::TakesOver, "2 instances of spawnHandler");
  // The rewarded video reports its end through this event, which is what leads to revive(); the id
  // is kept so that onDestroy can unsubscribe.
  reviveSubscription_ = runtime().service<engine::Advertising>().rewardedVideoFinished.add(lifetime(), [this] { revive(); });
}

void SpawnHandler::onDestroy() {
  // Uses findService and a null check, so teardown also works when there is no advertising service
  // left to unsubscribe from.
  if (auto* ads = runtime().findService<engine::Advertising>()) ads->rewardedVideoFinished.remove(reviveSubscription_);
}

void SpawnHandler::start() {
  show(errorScreen, false);
  show(commonCanvas, true);
}

// A second spawn may start while this one runs and destroy the player made here, so the player is
// held weakly and looked at again after every wait; a routine whose player is gone leaves the rest
// to the spawn that replaced it.
engine::Routine SpawnHandler::spawnRoutine(Vec3 position, Vec3 rotation) {
  isSpawningPlayer = true;
  co_await engine::endOfFrame();
  if (!playerTemplate) {
    engine::Log::error("SpawnHandler has no player template: no player can be spawned");
    isSpawningPlayer = false;
    co_return;
  }
  // The old player is destroyed before this wait and the new one is created after it, so the two
  // steps never share a frame's end.
  if (playerController::instance) engine::destroy(&playerController::instance->object());
  co_await engine::endOfFrame();
  engine::Ref<engine::Object> player = engine::instantiate(*playerTemplate);
  player->setPosition(position);
  co_await engine::endOfFrame();
  if (!player) co_return;
  dressHair();
  hideDeathView();
  co_await engine::endOfFrame();
  if (!player) co_return;
  isSpawningPlayer = false;
  // Only the yaw comes back; the object itself starts unrotated and the look turns it.
  if (auto* movement = player->get<playerMovementHandler>()) movement->currentMouseLookOffset = rotation.y;
  // The stats are written straight into the fields, then each modifier is called with 0, so its
  // code runs on the loaded values without asking for a change. The record must therefore hold the
  // wanted stats before this point.
  if (auto* controller = player->get<playerController>()) {
    const SaveData& record = *SaveData::current();
    controller->health = record.health;
    controller->hunger = record.hunger;
    controller->thirst = record.thirst;
    controller->infection = record.infection;
    controller->heal(0);
    controller->modifyHunger(0);
    controller->modifyThirst(0);
    controller->modifyInfection(0);
  }
  if (RegionManager::instance) RegionManager::instance->addPlayer(*player);
  // Cells left empty by the restore would otherwise show their blank authored look.
  if (HandsManager::instance)
    for (const auto& slot : {HandsManager::instance->Slot1, HandsManager::instance->Slot2})
      if (slot && !slot->item) slot->ClearSlot();
  // Set last, once the stats are loaded and the region manager has the player.
  playerIsSpawned = true;
  engine::Log::info("The player is in the world");
}

void SpawnHandler::SpawnPlayerRandomly() { respawnPlayerRandomly(); }

void SpawnHandler::respawnPlayerRandomly() {
  // With no points there is no valid index into the vector, so this case has to return before the
  // draw below.
  if (mapSpawnPoints.empty()) {
    engine::Log::error("The map has no spawn points; the player starts at the world origin");
    startRoutine(spawnRoutine({}, {}));
    return;
  }
  float n = static_cast<float>(mapSpawnPoints.size());
  auto index = static_cast<std::size_t>(Random::range(0.0f, n - 1));
  startRoutine(spawnRoutine(mapSpawnPoints[index]->position(), {}));
}

// Needs a spawnPoint; spawnPlayer checks for one before calling this.
void SpawnHandler::SpawnPlayerAtBed() { startRoutine(spawnRoutine(spawnPoint->position(), {})); }

// The only spawn call here that passes on a rotation; the others start with a yaw of 0.
void SpawnHandler::respawnPlayerAtPosition(Vec3 _position, Vec3 _rotation) {
  startRoutine(spawnRoutine(_position, _rotation));
}

// A claimed spawn point wins over a random one. The hair and death view are handled at once here,
// and the routine does both again after the new player exists.
void SpawnHandler::spawnPlayer() {
  if (!spawnPoint) respawnPlayerRandomly();
  else SpawnPlayerAtBed();
  dressHair();
  hideDeathView();
}

void SpawnHandler::dressHair() {
  if (!clothingManager::instance) return;
  // The preference is read only while no hair is set, so hair already chosen is kept.
  if (!clothingManager::instance->hair) clothingManager::instance->hair = getHairPref();
  clothingManager::instance->activateHair();
}

// Returns the first option whose title matches exactly. An unknown title gives null, and so does a
// catalogue that throws, after logging the error.
std::shared_ptr<HairObject> SpawnHandler::getHairPref() const {
  const std::string chosen = engine::Preferences::getString(hairName);
  if (chosen.empty()) return nullptr;  // nothing chosen yet
  try {
    for (const auto& hair : engine::AssetCatalogue::get().all<HairObject>("CharCustomize/Hair"))
      if (hair->title == chosen) return hair;
  } catch (const std::exception& e) {
    engine::Log::error(std::string("The hair options cannot be read: ") + e.what());
  }
  return nullptr;
}

void SpawnHandler::hideDeathView() {
  show(deathScreen, false);
  show(deathCam, false);
}

// The body is deactivated rather than destroyed, because revive needs it. The camera goes 3 units
// above it, turned 90 degrees about x: a player at (10, 5, 0) puts it at (10, 8, 0).
void SpawnHandler::KillPlayer() {
  playerIsSpawned = false;
  if (playerController::instance) {
    engine::Object& player = playerController::instance->object();
    if (RegionManager::instance) RegionManager::instance->removePlayer(player);
    player.setActive(false);
    if (deathCam) {
      deathCam->setPosition(player.position() + Vec3{0, 3, 0});
      deathCam->setEulerAngles({90, 0, 0});
    }
  }
  show(deathScreen, true);
  show(deathCam, true);
  // The death screen's buttons need the pointer.
  auto& input = engine::Runtime::current().service<engine::Input>();
  input.cursorLock = engine::CursorLockMode::None;
  input.cursorVisible = true;
}

void SpawnHandler::chooseResetPlayer() {
  show(internetError, false);
  if (playerController::instance) {
    engine::Object& player = playerController::instance->object();
    if (deathCam) deathCam->setPosition(player.position() + Vec3{0, 2, 0});
    // Items are dropped while the player object still exists, so this must come before the
    // destroy.
    after_death::dropCarriedItems(player);
    engine::destroy(&player);
  }
  auto& input = engine::Runtime::current().service<engine::Input>();
  input.cursorLock = engine::CursorLockMode::None;
  input.cursorVisible = true;
  SaveLoadManager::instance->items.resetPlayerData();
  SaveData& record = *SaveData::current();
  // Written after resetPlayerData, so these values stand, and before spawnPlayer, whose routine
  // copies them into the new player.
  record.health = record.hunger = record.thirst = record.infection = after_death::freshStat;
  show(deathScreen, false);
  spawnPlayer();
}

void SpawnHandler::showNoVideo() {
  show(internetError, true);
  show(commonCanvas, true);
}

// Only starts the video; the revival itself waits for the finished event. A video that is not
// loaded and an exception both end in showNoVideo, which leaves the death screen up for another
// choice.
void SpawnHandler::chooseRevivePlayer() {
  try {
    auto& ads = runtime().service<engine::Advertising>();
    if (ads.isRewardedVideoLoaded()) {
      ads.showRewardedVideo();
      show(commonCanvas, false);
      show(internetError, false);
    } else {
      engine::Log::info("Ad did not load");
      showNoVideo();
    }
  } catch (const std::exception& e) {
    engine::Log::error(std::string("Error in showing the ad: ") + e.what());
    showNoVideo();
  }
}

void SpawnHandler::revive() {
  engine::Log::info("revive");
  show(commonCanvas, true);
  hideDeathView();
  // Without a player to bring back, only the screens are restored.
  if (!playerController::instance) return;
  playerController& player = *playerController::instance;
  engine::Object& body = player.object();
  after_death::clearZombiesAround(body.position());
  // Health goes into both the record and the live player, so a later spawn from the record agrees
  // with it; the other stats stay as they were at death.
  SaveData::current()->health = after_death::revivedHealth;
  player.health = after_death::revivedHealth;
  player.heal(0);
  body.setActive(true);
  if (RegionManager::instance) RegionManager::instance->addPlayer(body);
  playerIsSpawned = true;
  auto& input = engine::Runtime::current().service<engine::Input>();
  input.cursorLock = engine::CursorLockMode::Locked;
  input.cursorVisible = false;
  if (SaveLoadManager::instance) SaveLoadManager::instance->updateSave();
}

void SpawnHandler::chooseBackToMenu() { startRoutine(backToMenu()); }

engine::Routine SpawnHandler::backToMenu() {
  co_await engine::endOfFrame();
  engine::Runtime::current().service<engine::SceneManager>().loadScene(0);
}

void SpawnHandler::EnableError() {
  show(errorScreen, true);
  show(commonCanvas, true);
}

void SpawnHandler::claimSpawnpoint(engine::Object& _spawnpoint) {
  // Listeners run before the fields change, so during the event they still see the previous
  // spawnPoint and hasBed.
  onSpawnpointClaim.raise();
  spawnPoint = &_spawnpoint;
  hasBed = true;
}

void SpawnHandler::unclaimBed() {
  // With the reference cleared, the next spawnPlayer falls back to a random map point.
  spawnPoint = nullptr;
  hasBed = false;
}
