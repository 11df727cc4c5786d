#pragma once
#include <string>
#include <vector>

#include "layout.h"
#include "node.h"

namespace worldgen {

// One enterable building of the town: a floor, walls with a door in the front (the side facing its
// street) and windows, furnished rooms behind inner walls with doorways, for some an upper floor up a
// flight of stairs, and a roof. Its kind decides what its rooms are for.
struct BuildingPlan {
  std::string name;
  std::string kind;  // House, Shop, Police, GasStation, Warehouse, Clinic, School, Barn, Checkpoint: also the loot table's name
  P2 centre;
  double yaw = 0;  // degrees; the front faces local -z
  double width = 10, depth = 8, height = 3.2;
  double doorWidth = 2.0, doorHeight = 2.5;
  int floors = 0;  // storeys; 0 lets the kind and the name decide (some houses have two)
  std::string wall, roof;
};

// A building `x`, `z` from `origin`, its front (local -z) turned by `yaw`, `w` wide and `d` deep.
BuildingPlan buildingAt(P2 origin, std::string name, std::string kind, double x, double z, double yaw, double w, double d,
                        std::string wall, std::string roof);

// A point of the building's own frame (x across its front, z from the front to the back) in the world.
P2 toWorld(const BuildingPlan& plan, double localX, double localZ);

// Where the index-th thing laid out for the taking inside a building lies, in the building's own frame:
// in rows of four across the front room, on floor its furniture leaves clear.
P2 displaySpot(int index);

// The building's scene node, with its rooms' furniture and a loot zone in each room.
Json buildingNode(const BuildingPlan& plan, double ground);

// Fences closing the back yard of a house.
Json fenceNode(const BuildingPlan& plan, const Layout& layout);

}  // namespace worldgen
