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
  std::string kind;  // House, Shop, Police, GasStation, Warehouse, Clinic, School, Barn, Checkpoint: also the loot table's name
  P2 centre;
  double yaw = 0;  // degrees; the front faces local -z
  double width = 10, depth = 8, height = 3.2;
  double doorWidth = 2.0, doorHeight = 2.5;
  std::string wall, roof;
};

// A point of the building's own frame (x across its front, z from the front to the back) in the world.
P2 toWorld(const BuildingPlan& plan, double localX, double localZ);

// The building's scene node, with a loot zone in each room.
Json buildingNode(const BuildingPlan& plan, double ground);

// Fences closing the back yard of a house.
Json fenceNode(const BuildingPlan& plan, const Layout& layout);

}  // namespace worldgen
