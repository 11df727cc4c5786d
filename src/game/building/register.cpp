#include "game/building/register.h"

#include "engine/core/registry.h"
#include "game/building/build_control_script.h"

void registerBuildingTypes() { engine::Registry::global().add<BuildControlScript>("BuildControlScript"); }
