/*
 * Brings the current record to life in the scene and writes it back. Waking fills the gaps in the
 * record, starting restores the time, structures and vehicles and begins the effect prewarm, and
 * later updates place the player, then restore the carried items, then lift the loading screen.
 * The steps hand over through boolean flags that update() and its helpers check. Saving runs
 * through updateSave(), whether for an autosave, a pause, quitting or destruction.
 */
#include "game/persistence/scene/save_load_manager.h"
#include "game/common/scene_instance.h"

#include <algorithm>
#include <exception>

#include "engine/app/preferences.h"
#include "engine/assets/catalogue.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/scene/scene_manager.h"
#include "game/items/item.h"
#include "game/persistence/scene/world_lock.h"
#include "game/persistence/serialization_manager.h"
#include "game/player/player_controller.h"
#include "game/player/spawn_handler.h"
#include "game/world/effect_manager.h"
#include "game/world/envoirnment_controller.h"

engine::Ref<SaveLoadManager> SaveLoadManager::instance;

namespace {


// A scene played without entering a world (--scene Range) has no world to keep: its record has no name.
bool playsAWorld(const SaveData& record) { return !record.saveName.empty(); }

}  // namespace

void SaveLoadManager::awake() {
  claimInstance(instance, this);
  // Seeded from the record, so a save made before any lateUpdate() and without an environment
  // controller writes back the loaded hour.
  hourSeen = SaveData::current()->timeOfDay;
  try {
    AllItems = engine::AssetCatalogue::get().all<Item>(itemsFolder);
  } catch (const engine::DataError& e) {
    // From here update() and updateSave() return at once, so a scene that failed to load its items
    // does not write over the saved world.
    broken_ = true;
    engine::Runtime::current().service<engine::SceneManager>().fail(e.what());
    return;
  }
  completeRecord(*SaveData::current());
}

void SaveLoadManager::completeRecord(SaveData& record) {
  // Only absent lists are made; one that is present but short is kept, and ItemRecords pads it
  // when writing.
  if (!record.inventoryItems) record.inventoryItems.emplace();
  if (!record.hotbarItems) record.hotbarItems.emplace(ItemRecords::hotbarSize);
  if (!record.equipment) record.equipment.emplace(ItemRecords::equipmentSize);
  if (!record.builtStructures) record.builtStructures.emplace();
  if (!record.allVehicles) record.allVehicles.emplace();
  if (!record.allVehicleSpawns) record.allVehicleSpawns.emplace();
}

void SaveLoadManager::start() { loadGame(); }

void SaveLoadManager::loadGame() {
  loadTime();
  structures.loadStructures();
  vehicles.loadVehicles(runtime());
  startRoutine(prewarmEffects());
}

void SaveLoadManager::loadTime() {
  if (EnvoirnmentController::instance) EnvoirnmentController::instance->setTime(SaveData::current()->timeOfDay);
}

engine::Routine SaveLoadManager::prewarmEffects() {
  prewarmStart = engine::Time::time();
  co_await engine::waitSeconds(prewarmSeconds);
  if (effectMng) effectMng->destoryAllEffects();
  isWaitingForPrewarm = false;
}

void SaveLoadManager::update() {
  if (broken_) return;
  // Without a spawn handler no player can be placed, and no carried items restored.
  if (SpawnHandler::instance) placePlayerAndItems();
  if (loadedItemsLastFrame) {
    loadedItemsLastFrame = false;
    loadGraphicTier();
  }
  if (hasFinishedLoading && engine::NavMesh::bakeProgress() >= 1) {  // the first visit's bake is done
    if (loadingScreen) loadingScreen->setEnabled(false);
    hasFinishedLoading = false;
  }
  // Play time counts only for a named world. updateSave() restarts the count even when the write
  // fails, so the next try comes a whole interval later.
  if (playsAWorld(*SaveData::current()) && autosave_.due(engine::Time::deltaTime()) && updateSave())
    engine::Log::info("Saved the world " + SerializationManager::printableName(SaveData::current()->saveName));
}

void SaveLoadManager::lateUpdate() {
  // Kept for updateSave(), which falls back on it when there is no controller.
  if (EnvoirnmentController::instance) hourSeen = EnvoirnmentController::instance->time;
}

void SaveLoadManager::placePlayerAndItems() {
  if (!isWaitingForPrewarm) {
    initializePlayer();
    isWaitingToLoadSeconPhase = true;
    // Raised again so that this branch runs once: later calls fall to the second branch, which
    // waits for the spawn to end before restoring the items.
    isWaitingForPrewarm = true;
    if (!SpawnHandler::instance->isSpawningPlayer) {
      isWaitingToLoadSeconPhase = false;
      restoreCarriedItems();
    }
  } else if (isWaitingToLoadSeconPhase && !SpawnHandler::instance->isSpawningPlayer) {
    isWaitingToLoadSeconPhase = false;
    restoreCarriedItems();
  }
}

void SaveLoadManager::restoreCarriedItems() {
  items.loadInventoryItems();
  loadedItemsLastFrame = true;
}

float SaveLoadManager::loadingProgress() const {
  if (!loadingScreen || !loadingScreen->enabled()) return 1;
  if (isWaitingToLoadSeconPhase) return placingShare;
  if (prewarmStart < 0) return sceneShare;
  float warmed = std::clamp((engine::Time::time() - prewarmStart) / prewarmSeconds, 0.0f, 1.0f);
  // Halfway through the prewarm this gives the midpoint between sceneShare and placingShare; the
  // clamp holds it at placingShare if the prewarm runs over.
  return sceneShare + warmed * (placingShare - sceneShare);
}

bool SaveLoadManager::loading() {
  if (engine::Runtime::exists() && engine::Runtime::current().service<engine::SceneManager>().showsLoadingScreen()) return true;
  return instance && instance->loadingScreen && instance->loadingScreen->enabled();
}

void SaveLoadManager::initializePlayer() {
  const SaveData& record = *SaveData::current();
  SpawnHandler& spawner = *SpawnHandler::instance;
  // Health is tested first, so a record at 0 goes through death and reset even when it has a saved
  // position.
  if (record.health <= 0) {
    spawner.KillPlayer();
    spawner.chooseResetPlayer();
  } else if (!record.playerPlaced()) {
    spawner.respawnPlayerRandomly();
  } else {
    spawner.respawnPlayerAtPosition(record.playerPosition, record.playerRotation);
  }
}

void SaveLoadManager::loadGraphicTier() {
  if (effectMng) effectMng->applyGraphicTier(engine::Preferences::getInt(effectMng->gfxTierPrefName, 0));
  hasFinishedLoading = true;
}

void SaveLoadManager::onApplicationPause(bool) { updateSave(); }

SaveResult SaveLoadManager::saveForQuit() {
  if (!instance) return {};
  // Set before the save, so even after a failed one onDestroy() neither saves again nor releases
  // the lock.
  instance->savedForQuit_ = true;
  return instance->updateSave();
}

void SaveLoadManager::onDestroy() {
  if (savedForQuit_) return;  // the game ends holding its world
  // The save comes before the release, so the file is written while the world is still held.
  updateSave();
  WorldLock::release();
}

SaveResult SaveLoadManager::updateSave() {
  if (broken_) return {};
  autosave_.restart();
  SaveData& record = *SaveData::current();
  if (!playsAWorld(record)) return {};
  if (playerController::instance) {
    const playerController& hero = *playerController::instance;
    const engine::Object& player = hero.object();
    // A driver is saved where getting out would put them: entering again at the seat's spot is the roof.
    record.playerPosition = hero.isDriving ? hero.leavingPosition() : player.position();
    record.playerRotation = player.eulerAngles();
  }
  record.timeOfDay = EnvoirnmentController::instance ? EnvoirnmentController::instance->time : hourSeen;
  SaveResult result;
  try {
    // Failure comes in two forms, a false return and an exception; both end as text in error, and
    // an empty error means success.
    if (!SerializationManager::save(record.saveName, record)) result.error = "its name cannot be a file name";
  } catch (const std::exception& e) {
    result.error = SerializationManager::printable(e.what());
  }
  if (!result)
    engine::Log::error("The world " + SerializationManager::printableName(record.saveName) + " cannot be saved: " + result.error);
  return result;
}

