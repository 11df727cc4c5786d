/*
 * Holds the catalogue's vehicle templates and the vehicles made from them, and rebuilds saved
 * vehicles by matching a record's title to a template's `interactName`. Counting against the limit
 * uses the manager's own list, while the static searches look through the running scene.
 */
#include "game/vehicles/vehicle_manager.h"

#include <algorithm>
#include <limits>

#include "engine/assets/catalogue.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigidbody.h"
#include "game/common/scene_instance.h"
#include "game/vehicles/vehicle_script.h"
#include "game/vehicles/vehicle_spawn_point.h"

engine::Ref<vehicleManager> vehicleManager::instance;

void vehicleManager::awake() {
  claimInstance(instance, this);
  allVehicleTemplates.clear();
  for (engine::Object* t : engine::AssetCatalogue::get().templatesIn(vehiclesFolder)) allVehicleTemplates.emplace_back(t);
}

void vehicleManager::spawnVehicleFromData(const std::shared_ptr<VehicleData>& data) {
  if (!data) return;
  for (const engine::Ref<engine::Object>& t : allVehicleTemplates) {
    const VehicleScript* script = t ? t->get<VehicleScript>() : nullptr;
    if (!script || script->interactName != data->title) continue;
    engine::Object* copy = engine::instantiate(*t);
    allVehicles.emplace_back(copy);
    VehicleScript& v = *copy->get<VehicleScript>();
    v.data = data;
    // Health is taken from the record before updateSmoke runs, because that call writes the
    // vehicle's health back into the record.
    v.health = data->health;
    v.updateSmoke();
    // One unit up, the ray that VehicleScript::start casts downwards begins above the ground the
    // car stood on.
    copy->setPositionAndRotation(data->position + Vec3{0, 1, 0}, Quat::euler(data->rotation));
    if (engine::Rigidbody* rb = v.physicsBody()) rb->setVelocity({});
  }
}

int vehicleManager::vehicleCount() const {
  return static_cast<int>(std::count_if(allVehicles.begin(), allVehicles.end(), [](const auto& v) { return bool(v); }));
}

int vehicleManager::vehiclesInScene() { return static_cast<int>(engine::Runtime::current().findAll<VehicleScript>().size()); }

std::optional<Vec3> vehicleManager::freeSpawnPlace(const engine::Object& vehicle) {
  engine::Runtime& runtime = engine::Runtime::current();
  std::optional<Vec3> freest;
  // Lower than any squared distance, so the first point is always accepted.
  float freestRoom = -1;
  for (const vehicleSpawnPoint* point : runtime.findAll<vehicleSpawnPoint>()) {
    Vec3 place = point->object().position();
    // Each point scores the squared distance to its nearest other vehicle, and the highest score
    // wins: nearest cars 5 and 20 units away give 25 and 400, so the second point is chosen. With
    // no other vehicle all points tie and the first one stays.
    float room = std::numeric_limits<float>::max();
    for (const VehicleScript* other : runtime.findAll<VehicleScript>())
      if (&other->object() != &vehicle) room = std::min(room, (other->object().position() - place).sqrMagnitude());
    if (room > freestRoom) {
      freestRoom = room;
      freest = place;
    }
  }
  return freest;
}
