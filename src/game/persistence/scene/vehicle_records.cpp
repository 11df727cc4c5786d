/*
 * Records vehicles in the current save and puts them back into the scene. addVehicle and
 * removeVehicle edit SaveData::current()->allVehicles, and loadVehicles hands its entries to the
 * vehicle manager before it initializes the spawn points. Exceptions in loading and adding are
 * logged and go no further.
 */
#include "game/persistence/scene/vehicle_records.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/vehicles/vehicle_manager.h"
#include "game/vehicles/vehicle_script.h"
#include "game/vehicles/vehicle_spawn_point.h"

void VehicleRecords::loadVehicles(engine::Runtime& runtime) {
  // Both steps share one try, so a vehicle that throws while spawning also keeps the spawn points
  // from being initialized. Without a vehicle manager the points are still initialized.
  try {
    if (vehicleManager::instance)
      for (const auto& record : *SaveData::current()->allVehicles) vehicleManager::instance->spawnVehicleFromData(record);
    for (vehicleSpawnPoint* point : runtime.findAll<vehicleSpawnPoint>()) point->initialize();
  } catch (const std::exception& e) {
    engine::Log::error(std::string("Vehicles not fully restored: ") + e.what());
  }
}

void VehicleRecords::addVehicle(engine::Object* vehicle) {
  if (!vehicle) return;
  try {
    VehicleScript* script = vehicle->get<VehicleScript>();
    if (!script) {
      engine::Log::info("null Vscript");
      return;
    }
    script->generateData();
    if (!script->data) engine::Log::info("null data");
    auto& list = SaveData::current()->allVehicles;
    if (!list) {
      engine::Log::info("null list");
      return;
    }
    list->push_back(script->data);
  } catch (const std::exception& e) {
    engine::Log::error(std::string("A vehicle went unrecorded: ") + e.what());
  }
}

void VehicleRecords::removeVehicle(const std::shared_ptr<VehicleData>& data) {
  if (!data) return;
  auto& list = SaveData::current()->allVehicles;
  // Removes by pointer identity; an absent list is left absent.
  if (list) std::erase(*list, data);
}
