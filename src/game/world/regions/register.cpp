/*
 * Registers the region manager under the name data files use.
 */
#include "game/world/regions/register.h"

#include "engine/core/registry.h"
#include "game/world/regions/region_manager.h"

void registerRegionTypes() { engine::Registry::global().add<RegionManager>("RegionManager"); }
