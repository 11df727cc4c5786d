/*
 * Adds BuildControlScript to the global registry under its own class name.
 */
#include "game/building/building_types.h"

#include "engine/core/registry.h"
#include "game/building/build_control_script.h"

void registerBuildingTypes() { engine::Registry::global().add<BuildControlScript>("BuildControlScript"); }
