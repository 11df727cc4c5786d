#include "buildings.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace worldgen {

namespace {

constexpr double wallThickness = 0.25;
constexpr double floorTop = 0.25;
constexpr double degToRad = 3.14159265358979 / 180;

// A wall along local x at depth z from x0 to x1, with an opening [gap0, gap1] of the given height.
void wallWithOpening(Json& list, const std::string& name, double x0, double x1, double z, double height, double gap0,
                     double gap1, double gapHeight, const std::string& material) {
  double t = wallThickness;
  if (gap0 - x0 > 0.05)
    list.push_back(box(name + "Left", (x0 + gap0) / 2, floorTop + height / 2, z, gap0 - x0, height, t, material));
  if (x1 - gap1 > 0.05)
    list.push_back(box(name + "Right", (gap1 + x1) / 2, floorTop + height / 2, z, x1 - gap1, height, t, material));
  if (height - gapHeight > 0.05)
    list.push_back(box(name + "Lintel", (gap0 + gap1) / 2, floorTop + (gapHeight + height) / 2, z, gap1 - gap0,
                       height - gapHeight, t, material));
}

constexpr double lootDensity = 0.4;
// A pickup lands up to a metre from its candidate point in x and z; a quarter more keeps it off the wall.
constexpr double lootReach = 1.25;

// The candidate points of a loot zone along one world axis, relative to the zone's centre, as the zone
// lays them: a step apart, the first a step in from the box's edge, all short of the far edge.
std::vector<float> lootGridAlong(double extent) {
  const float step = static_cast<float>(1 / lootDensity), half = static_cast<float>(cm(extent)) * 0.5f;
  std::vector<float> points;
  for (int i = 1; -half + static_cast<float>(i) * step < half; ++i) points.push_back(-half + static_cast<float>(i) * step);
  return points;
}

// The extent of a zone box along one world axis whose grid sits centred in a room of the given inner
// extent, keeping every pickup inside its walls; throws when the room has no space for a single point.
double lootExtentFor(const std::string& zone, double room) {
  double step = 1 / lootDensity, usable = room - 2 * lootReach;
  if (usable < 0) throw std::runtime_error(zone + ": a room " + std::to_string(room) + " m across has no place for loot");
  // n points span (n - 1) steps; a box just short of (n + 1) steps holds exactly them, centred.
  double extent = (std::floor(usable / step) + 2) * step - 0.1;
  std::vector<float> grid = lootGridAlong(extent);
  if (grid.empty() || grid.back() + lootReach > room / 2 + 1e-3 || grid.front() - lootReach < -room / 2 - 1e-3)
    throw std::runtime_error(zone + ": its candidate points would put loot outside the walls");
  return extent;
}

// A room's loot zone, from the room's inner walls in the building's frame. A zone lays its box along the
// world's axes whatever its rotation, so the box is turned back to them and sized in world axes.
Json lootZone(const std::string& name, const BuildingPlan& b, double x0, double x1, double z0, double z1) {
  double turns = b.yaw / 90;
  if (turns != std::round(turns)) throw std::runtime_error(b.name + ": loot zones need a building square to the axes");
  bool across = static_cast<long>(std::round(turns)) % 2 != 0;  // the building's x runs along the world's z
  double roomX = across ? z1 - z0 : x1 - x0, roomZ = across ? x1 - x0 : z1 - z0;
  std::string zone = b.name + "/" + name;
  Json n = node(name);
  n["tag"] = "lootzone";
  n["position"] = vec((x0 + x1) / 2, floorTop, (z0 + z1) / 2);
  if (b.yaw != 0) n["rotation"] = vec(0, -b.yaw, 0);
  n["scale"] = vec(lootExtentFor(zone, roomX), 1, lootExtentFor(zone, roomZ));
  components(n).push_back({{"type", "LootZoneScript"},
                           {"zoneType", "World/LootZones/" + b.kind},
                           {"lootChance", 35},
                           {"lootDensity", lootDensity}});
  return n;
}

}  // namespace

P2 toWorld(const BuildingPlan& b, double lx, double lz) {
  double c = std::cos(b.yaw * degToRad), s = std::sin(b.yaw * degToRad);
  // positive yaw turns +z towards +x
  return {b.centre.x + lx * c + lz * s, b.centre.z - lx * s + lz * c};
}

Json buildingNode(const BuildingPlan& b, double ground) {
  Json n = node(b.name);
  n["position"] = vec(b.centre.x, ground, b.centre.z);
  n["rotation"] = vec(0, b.yaw, 0);
  Json& parts = children(n);
  const double w = b.width, d = b.depth, h = b.height, t = wallThickness;
  parts.push_back(box("Floor", 0, floorTop / 2 - 0.25, 0, w, floorTop + 0.5, d, "Floor"));
  parts.push_back(box("BackWall", 0, floorTop + h / 2, d / 2 - t / 2, w, h, t, b.wall));
  parts.push_back(box("LeftWall", -w / 2 + t / 2, floorTop + h / 2, 0, t, h, d - 2 * t, b.wall));
  parts.push_back(box("RightWall", w / 2 - t / 2, floorTop + h / 2, 0, t, h, d - 2 * t, b.wall));
  wallWithOpening(parts, "FrontWall", -w / 2, w / 2, -d / 2 + t / 2, h, -b.doorWidth / 2, b.doorWidth / 2, b.doorHeight,
                  b.wall);
  // the inner wall: a front room and a back room joined by an opening off to one side
  double split = -d / 2 + d * 0.55, gap = w * 0.25;
  wallWithOpening(parts, "InnerWall", -w / 2 + t, w / 2 - t, split, h, gap - 1.0, gap + 1.0, 2.5, "Interior");
  parts.push_back(box("Roof", 0, floorTop + h + 0.15, 0, w + 0.6, 0.3, d + 0.6, b.roof));
  if (b.kind != "House" && b.kind != "Warehouse")
    parts.push_back(box("Sign", 0, floorTop + h - 0.35, -d / 2 - 0.08, std::min(w - 2, 6.0), 0.6, 0.1, "Sign" + b.kind, false));
  if (b.kind == "GasStation") {
    double cz = -d / 2 - 7;
    parts.push_back(box("Canopy", 0, 4.6, cz, 14, 0.4, 9, "RoofDark", false));
    for (double px : {-6.0, 6.0})
      for (double pz : {cz - 4.0, cz + 4.0}) parts.push_back(box("CanopyPost", px, 2.2, pz, 0.3, 4.4, 0.3, "Metal"));
    for (double px : {-2.5, 2.5}) parts.push_back(box("Pump", px, 0.8, cz, 0.8, 1.6, 0.6, "GasRed"));
  }
  Json step = node("DoorStep");
  step["position"] = vec(0, floorTop, -d / 2 - 1.5);
  parts.push_back(step);
  parts.push_back(lootZone("LootZoneFront", b, -w / 2 + t, w / 2 - t, -d / 2 + t, split - t / 2));
  parts.push_back(lootZone("LootZoneBack", b, -w / 2 + t, w / 2 - t, split + t / 2, d / 2 - t));
  return n;
}

Json fenceNode(const BuildingPlan& b, const Layout& layout) {
  Json n = node(b.name + "Fence");
  double ground = layout.groundAt(b.centre.x, b.centre.z);
  n["position"] = vec(b.centre.x, ground, b.centre.z);
  n["rotation"] = vec(0, b.yaw, 0);
  Json& parts = children(n);
  const double w = b.width + 4, back = b.depth / 2 + 8, front = b.depth / 2;
  // the yard behind the house: two sides and the back, each panel between posts
  auto run = [&](const std::string& name, double x0, double z0, double x1, double z1) {
    double len = std::hypot(x1 - x0, z1 - z0);
    bool alongX = std::abs(x1 - x0) > std::abs(z1 - z0);
    parts.push_back(box(name, (x0 + x1) / 2, 0.55, (z0 + z1) / 2, alongX ? len : 0.08, 0.9, alongX ? 0.08 : len, "Fence"));
    int posts = static_cast<int>(len / 2.5);
    for (int i = 0; i <= posts; ++i) {
      double t = static_cast<double>(i) / posts;
      parts.push_back(box("Post", x0 + (x1 - x0) * t, 0.6, z0 + (z1 - z0) * t, 0.15, 1.2, 0.15, "Fence", false));
    }
  };
  run("FenceLeft", -w / 2, front, -w / 2, back);
  run("FenceRight", w / 2, front, w / 2, back);
  run("FenceBack", -w / 2, back, w / 2, back);
  return n;
}

}  // namespace worldgen
