#pragma once
#include <map>
#include <string>
#include <vector>

#include "node.h"

namespace worldgen {

struct BuildingPlan;

// A rectangle of a building's floor, in the building's frame (x across its front, z front to back).
struct Rect {
  double x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  double width() const { return x1 - x0; }
  double depth() const { return z1 - z0; }
  bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

// The sides of a room: the front faces the building's front (-z).
enum class Side { Front, Back, Left, Right };

// A stretch [a, b] of one side of a room, along x for the front and back, along z for the others.
struct Span {
  Side side;
  double a = 0, b = 0;
};

struct Room {
  std::string name;  // unique within its building
  std::string kind;  // what stands in it and what its loot table holds
  Rect inner;        // the faces of its walls
  double floor = 0;  // the top of its floor
  std::vector<Span> ways;     // doorways, the front door, the stairs' ends: kept clear to the middle
  std::vector<Span> windows;  // tall furniture stands clear of them
  std::vector<Rect> clear;    // floor no furniture takes
};

// The kinds of a building's rooms, from the front to the back: of its one floor, or of its ground floor
// below an upper one and then the upper one's. A kind nobody planned for gets a plain building's rooms.
struct RoomKinds {
  std::vector<std::string> ground;
  std::vector<std::string> withUpperFloor;
};
RoomKinds roomKindsOf(const std::string& buildingKind);

// The room's node: its furniture along the walls and a loot zone over the floor they leave free.
Json roomNode(const Room& room, const BuildingPlan& building);

// The loot tables of the room kinds, under World/LootZones.
void addRoomLootTables(std::map<std::string, Json>& files);

}  // namespace worldgen
