/*
 * Adds VehicleController to the global registry; call before loading data that names it.
 */
#include "engine/vehicles/register.h"

#include "engine/core/registry.h"
#include "engine/vehicles/vehicle_controller.h"

namespace engine {

void registerVehicleTypes() { Registry::global().add<VehicleController>("VehicleController"); }

}  // namespace engine
