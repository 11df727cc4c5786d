/*
 * Enters the vehicle types in the engine's global registry, each under a string equal to its class
 * name. The spelling follows the code exactly, so `vehicleManager` and `vehicleSpawnPoint` begin
 * with a small letter while the other names begin with a capital.
 */
#include "game/vehicles/register.h"

#include "engine/core/registry.h"
#include "game/vehicles/car_ui_button.h"
#include "game/vehicles/car_ui_control.h"
#include "game/vehicles/speedometer.h"
#include "game/vehicles/vehicle_manager.h"
#include "game/vehicles/vehicle_script.h"
#include "game/vehicles/vehicle_slot.h"
#include "game/vehicles/vehicle_spawn_point.h"
#include "game/vehicles/vehicle_zone.h"

void registerVehicleTypes() {
  auto& registry = engine::Registry::global();
  registry.add<vehicleManager>("vehicleManager");
  registry.add<VehicleScript>("VehicleScript");
  registry.add<VehicleZone>("VehicleZone");
  registry.add<vehicleSpawnPoint>("vehicleSpawnPoint");
  registry.add<VehicleSlot>("VehicleSlot");
  registry.add<CarUiControl>("CarUiControl");
  registry.add<CarUiButton>("CarUiButton");
  registry.add<Speedometer>("Speedometer");
}
