#pragma once
#include <string>
#include <vector>

#include "layout.h"
#include "node.h"

namespace worldgen {

// One enterable building of the town: a floor, walls with a door opening in the front (the side
// facing its street), an inner wall with an opening that splits it into rooms, and a roof.
struct BuildingPlan {
  std::string name;
  std::string kind;  // House, Shop, Police, GasStation, Warehouse, Clinic: also the loot table's name
  P2 centre;
  double yaw = 0;  // degrees; the front faces local -z
  double width = 10, depth = 8, height = 3.2;
  double doorWidth = 2.0, doorHeight = 2.5;
  std::string wall, roof;
};

std::vector<BuildingPlan> planTown(const Layout& layout);

// The building's scene node; loot zones for each room when `withZones`.
Json buildingNode(const BuildingPlan& plan, double ground, bool withZones);

// World point just outside the door opening, and one well inside the first room.
P2 doorStep(const BuildingPlan& plan);

// Fences closing the back yard of a house.
Json fenceNode(const BuildingPlan& plan, const Layout& layout);

}  // namespace worldgen
