#pragma once
#include <vector>

#include "buildings.h"
#include "layout.h"
#include "node.h"

namespace worldgen {

// The buildings out of town: the farmhouse and the barn, the checkpoint's guard posts and the radio
// tower's hut.
std::vector<BuildingPlan> planPlaces();

// What stands at the places besides their buildings: the farm's fields, the camp's tents and fire with
// its loot, the checkpoint's barriers, and the tower's mast.
Json placeProps(const Layout& layout);

}  // namespace worldgen
