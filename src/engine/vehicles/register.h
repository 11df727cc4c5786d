#pragma once

namespace engine {

// Registers the vehicle behaviours with the component registry, so data files can name them.
void registerVehicleTypes();

}  // namespace engine
