/*
 * Fills a marker's place with a vehicle through a chance roll, a rarity list from the zone and a
 * random pick from that list. initialize has to run first: update does nothing before it, and
 * spawning writes to the `data` it sets. A newly recorded point makes an attempt at once, while
 * one with a saved record waits for its timer.
 */
#include "game/vehicles/vehicle_spawn_point.h"

#include "common/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/vehicles/vehicle_manager.h"

namespace {

void hideMesh(engine::Object* o) {
  if (!o) return;
  if (auto* mesh = o->get<engine::MeshRenderer>()) mesh->setEnabled(false);
}

}  // namespace

void vehicleSpawnPoint::start() {
  spawnInterval = respawnMinutes;
  hideMesh(&object());
  hideMesh(object().childCount() > 0 ? object().child(0) : nullptr);
}

void vehicleSpawnPoint::initialize() {
  Vec3 here = object().position();
  auto& spawns = *SaveData::current()->allVehicleSpawns;
  for (const auto& record : spawns)
    if (record && (record->position - here).sqrMagnitude() < 1e-10f) {
      data = record;
      break;
    }
  if (!data) {
    data = std::make_shared<VehicleSpawnData>();
    data->position = here;
    data->canSpawn = true;
    spawns.push_back(data);
    spawnVehicle();
  }
  hasBeenInitialized = true;
}

void vehicleSpawnPoint::update() {
  if (!hasBeenInitialized) return;
  timer += engine::Time::deltaTime();
  // The interval is in minutes and the timer in seconds, so 10 means 600 seconds. The timer
  // restarts even if the old vehicle is still there or the roll fails, and the next attempt comes
  // a full interval later.
  if (timer > spawnInterval * 60) {
    timer = 0;
    respawnVehicle();
  }
}

void vehicleSpawnPoint::respawnVehicle() {
  if (thisVehicle) return;
  data->canSpawn = true;
  spawnVehicle();
}

void vehicleSpawnPoint::spawnVehicle() {
  if (!percentChance(spawnChance)) return;
  if (zoneType) generateVehicle(zoneType->rollRarity());
}

void vehicleSpawnPoint::generateVehicle(const VehicleZone::TemplateList& list) {
  vehicleManager* manager = vehicleManager::instance.get();
  if (!manager || list.empty()) return;
  if (manager->vehicleCount() >= manager->vehicleLimit) return;
  const engine::Ref<engine::Object>& chosen = list[static_cast<std::size_t>(Random::range(0, static_cast<int>(list.size())))];
  if (!chosen) return;
  engine::Object* copy = engine::instantiate(*chosen);
  manager->allVehicles.emplace_back(copy);
  if (SaveLoadManager::instance) SaveLoadManager::instance->vehicles.addVehicle(copy);
  copy->setPositionAndRotation(object().position(), object().rotation());
  originalPos = object().position();
  thisVehicle = copy;
  data->canSpawn = false;
}
