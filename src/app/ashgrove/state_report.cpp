#include "app/ashgrove/state_report.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/app/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/mods/mods.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/building/structure_script.h"
#include "game/inventory/hands_manager.h"
#include "game/net/client_connection.h"
#include "game/net/client_world.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/items/item.h"
#include "game/persistence/save_data.h"
#include "game/player/first_minutes_guide.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement_handler.h"
#include "game/player/spawn_handler.h"
#include "game/vehicles/vehicle_script.h"
#include "game/world/envoirnment_controller.h"
#include "game/world/regions/region_manager.h"
#include "game/zombies/zombie_brain.h"

namespace fs = std::filesystem;

namespace {

using nlohmann::json;

// An empty place becomes null instead of being dropped, so the positions in the hotbar and
// backpack lists keep their meaning.
json title(const std::shared_ptr<Item>& item) { return item ? json(item->title) : json(nullptr); }

json playerState() {
  if (!playerController::instance) return nullptr;
  const playerController& p = *playerController::instance;
  const engine::Object& body = p.object();
  Vec3 at = body.position();
  const playerMovementHandler* movement = p.movementHandler.get();
  json hotbar = {nullptr, nullptr};
  if (const HandsManager* hands = HandsManager::instance.get()) {
    if (hands->Slot1) hotbar[0] = title(hands->Slot1->item);
    if (hands->Slot2) hotbar[1] = title(hands->Slot2->item);
  }
  json guide = nullptr;
  if (const auto* g = body.getInChildren<FirstMinutesGuide>(true)) guide = {{"step", g->step()}, {"hint", g->currentHint()}};
  json backpack = json::array();
  if (Inventory::instance)
    for (const auto& item : Inventory::instance->items) backpack.push_back(title(item));
  return {{"alive", SpawnHandler::instance && SpawnHandler::instance->playerIsSpawned && body.activeInHierarchy()},
          {"position", {at.x, at.y, at.z}},
          {"yaw", body.eulerAngles().y},
          {"pitch", movement ? movement->currentMouseLook.y : 0.0f},
          {"health", p.health},
          {"hunger", p.hunger},
          {"thirst", p.thirst},
          {"infection", p.infection},
          {"stamina", p.stamina},
          {"crouching", movement && movement->pose == playerMovementHandler::poseMode::crouch},
          {"equipped", title(p.equippedItem)},
          {"hotbar", hotbar},
          {"backpack", backpack},
          {"driving", p.isDriving},
          {"guide", guide}};
}

// Living zombies, those of them in awake regions, the living by kind (their template's name), the killed
// ones, and the awake one nearest the player.
json zombieState() {
  int total = 0, awake = 0;
  json kinds = json::object();
  const ZombieBrain* nearest = nullptr;
  float nearestDistance = 0;
  for (const ZombieBrain* z : engine::Runtime::current().findAll<ZombieBrain>(true)) {
    if (z->isDead) continue;
    ++total;
    kinds[z->object().name()] = kinds.value(z->object().name(), 0) + 1;
    if (!z->object().activeInHierarchy()) continue;
    ++awake;
    if (!playerController::instance) continue;
    float d = Vec3::distance(z->object().position(), playerController::instance->object().position());
    if (!nearest || d < nearestDistance) nearest = z, nearestDistance = d;
  }
  json closest = nullptr;
  if (nearest) {
    Vec3 at = nearest->object().position();
    closest = {{"position", {at.x, at.y, at.z}}, {"distance", nearestDistance}};
  }
  return {{"awake", awake}, {"total", total}, {"kinds", kinds}, {"killed", ZombieBrain::killedCount}, {"nearest", closest}};
}

// The regions awake and their number, by index (column + columns x row).
json regionState() {
  int total = 0;
  json awake = json::array();
  if (RegionManager::instance)
    for (const WorldRegion& region : RegionManager::instance->allRegions) {
      if (region.visible) awake.push_back(total);
      ++total;
    }
  return {{"awake", awake.size()}, {"total", total}, {"awake_regions", awake}};
}

// A scene started without a world (--scene Range) plays an unnamed record, as a co-op client plays the
// server's world.
json enteredWorld() {
  if (ClientWorld::instance) return ClientWorld::instance->worldName();
  const auto& record = SaveData::current();
  return record && !record->saveName.empty() ? json(record->saveName) : json(nullptr);
}

// Every mod with its state, in load order.
json modState() {
  json out = json::array();
  for (const engine::Mod& m : engine::Mods::list())
    out.push_back({{"name", m.name}, {"version", m.version}, {"state", engine::stateName(m.state)}});
  return out;
}

// How many active objects draw each model, by the model's asset path.
json modelState() {
  json out = json::object();
  for (engine::MeshFilter* f : engine::Runtime::current().findAll<engine::MeshFilter>())
    if (f->model && !f->mesh) out[f->model->assetPath] = out.value(f->model->assetPath, 0) + 1;
  return out;
}

json netTitle(const NetItem& item) { return item.shape == NetItem::Shape::Empty ? json(nullptr) : json(item.title); }

json netTitles(const std::vector<NetItem>& items) {
  json titles = json::array();
  for (const NetItem& item : items) titles.push_back(netTitle(item));
  return titles;
}

// What the server last told of this client's own inventory, a title per slot (null: empty).
json netInventoryState(const std::optional<NetInventory>& inventory) {
  if (!inventory) return nullptr;
  return {{"hotbar", netTitles(inventory->hotbar)},
          {"backpack", netTitles(inventory->backpack)},
          {"clothing", netTitles(inventory->clothing)},
          {"equipped", netTitle(inventory->equipped)}};
}

// The co-op session joined, if any: how it stands, with whom, and, once welcomed, as which player in which
// world; in that world, where this client has its player and how far the server's last word moved it.
json connectionState() {
  const ClientSession* session = ClientConnection::get().session();
  if (!session) return nullptr;
  const bool welcomed = session->welcome().playerId != 0;  // ids are never 0
  const ClientWorld* world = ClientWorld::instance.get();
  std::optional<Vec3> own = world ? world->ownPosition() : std::nullopt;
  return {{"state", stateName(session->state())},
          {"message", session->message()},
          {"server", session->server().text()},
          {"name", session->playerName()},
          {"player_id", welcomed ? json(session->welcome().playerId) : json(nullptr)},
          {"world", welcomed ? json(session->welcome().world) : json(nullptr)},
          {"snapshot_tick", session->snapshots().newestTick()},
          {"inventory", netInventoryState(session->inventory())},
          {"position", own ? json{own->x, own->y, own->z} : json(nullptr)},
          {"reconciliation_error", world ? json(world->lastCorrection()) : json(nullptr)}};
}

}  // namespace

std::string writeStateReport(const std::string& path, int frames, double seconds, const FrameReport& drawing,
                             const LoadingFrames& loading) {
  json report = {{"scene", engine::Runtime::current().service<engine::SceneManager>().activeSceneName()},
                 {"world", enteredWorld()},
                 {"time_of_day", EnvoirnmentController::instance ? json(EnvoirnmentController::instance->time) : json(nullptr)},
                 {"player", playerState()},
                 {"zombies", zombieState()},
                 {"regions", regionState()},
                 {"structures", structureScript::builtCount()},
                 {"vehicles", engine::Runtime::current().findAll<VehicleScript>(true).size()},
                 {"mods", modState()},
                 {"connection", connectionState()},
                 {"models", modelState()},
                 {"rendering", drawing.json()},
                 {"loading", loading.json()},
                 {"frames", frames},
                 {"seconds", seconds}};
  // A report is not a save: it leaves nothing beside it but itself.
  std::error_code error;
  const fs::path temporary = fs::path(path).parent_path() / engine::temporaryFolderName;
  const bool hadTemporary = fs::exists(temporary, error);
  std::string why;
  try {
    engine::writeFileAtomically(path, report.dump(1) + "\n");
  } catch (const std::exception& e) {
    why = e.what();
  }
  if (!hadTemporary) fs::remove(temporary, error);  // only when empty
  return why;
}
