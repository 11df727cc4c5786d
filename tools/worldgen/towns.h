#pragma once
#include <vector>

#include "buildings.h"

namespace worldgen {

// The buildings of the three towns: the crossroads town of Ashgrove, the main-street village of
// Millbrook and the grid of blocks of Kingsford.
std::vector<BuildingPlan> planTowns();

}  // namespace worldgen
