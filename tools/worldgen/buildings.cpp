#include "buildings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "random.h"
#include "rooms.h"

namespace worldgen {

namespace {

constexpr double wallThickness = 0.25;
constexpr double floorTop = 0.25;
constexpr double degToRad = 3.14159265358979 / 180;
// A house with an upper floor: two storeys of 3 m and 2.8 m, the upper floor's slab under the first's top.
constexpr double lowerStorey = 3.0, upperStorey = 2.8, slab = 0.2;
// The stairs: 15 risers of 0.2 m, well under what a player or a zombie steps up, on treads of 0.25 m
// (39 degrees), wide enough for a zombie's path.
constexpr int risers = 15;
constexpr double tread = 0.25, stairWidth = 1.6, stairApproach = 1.6;
constexpr double doorwayWidth = 1.6, doorwayHeight = 2.4;
constexpr double windowWidth = 1.2, windowSill = 0.95, windowTop = 2.1;
// The things laid out in a building's front room: two rows of four.
constexpr int displayRow = 4, displaySpots = 8;

struct Opening {
  double a, b, bottom, top;
};

// A wall along local x at z = `at` (or along z at x = `at`) from `from` to `to`, standing on `base`,
// with openings: a door from the floor, a window above its sill.
void wall(Json& list, const std::string& name, bool alongX, double at, double from, double to, double base, double height,
          std::vector<Opening> openings, const std::string& material) {
  const double t = wallThickness;
  std::sort(openings.begin(), openings.end(), [](const Opening& l, const Opening& r) { return l.a < r.a; });
  auto part = [&](const std::string& partName, double a, double b, double y0, double y1) {
    if (b - a < 0.05 || y1 - y0 < 0.02) return;
    double mid = (a + b) / 2, y = base + (y0 + y1) / 2;
    list.push_back(alongX ? box(partName, mid, y, at, b - a, y1 - y0, t, material)
                          : box(partName, at, y, mid, t, y1 - y0, b - a, material));
  };
  double cursor = from;
  for (const Opening& o : openings) {
    part(name, cursor, o.a, 0, height);
    part(name + "Below", o.a, o.b, 0, o.bottom);
    part(name + "Lintel", o.a, o.b, o.top, height);
    cursor = o.b;
  }
  part(name, cursor, to, 0, height);
}

// Some houses have an upper floor, which of them settled by their names; a plan may ask for one.
bool hasUpperFloor(const BuildingPlan& b) {
  if (b.floors != 0) return b.floors > 1;
  return b.kind == "House" && b.width >= 9 && b.depth >= 7.5 && hashOf(b.name) % 3 == 0;
}

// Windows along a room's outer side, one in the middle of every stretch the door leaves wide enough.
void addWindows(Room& room, Side side, double from, double to, const std::vector<Opening>& doors,
                std::vector<Opening>& wallOpenings) {
  std::vector<std::pair<double, double>> stretches{{from, to}};
  for (const Opening& door : doors) {
    std::vector<std::pair<double, double>> left;
    for (auto [a, b] : stretches) {
      if (door.b <= a || door.a >= b) {
        left.push_back({a, b});
        continue;
      }
      left.push_back({a, door.a - 0.3});
      left.push_back({door.b + 0.3, b});
    }
    stretches = std::move(left);
  }
  for (auto [a, b] : stretches) {
    if (b - a < windowWidth + 1.0) continue;
    double c = (a + b) / 2;
    room.windows.push_back({side, c - windowWidth / 2, c + windowWidth / 2});
    wallOpenings.push_back({c - windowWidth / 2, c + windowWidth / 2, windowSill, windowTop});
  }
}

}  // namespace

P2 displaySpot(int index) { return {-2.5 + (index % displayRow) * 1.6, -1.8 + (index / displayRow) * 1.2}; }

BuildingPlan buildingAt(P2 origin, std::string name, std::string kind, double x, double z, double yaw, double w, double d,
                        std::string wall, std::string roof) {
  BuildingPlan b;
  b.name = std::move(name);
  b.kind = std::move(kind);
  b.centre = {origin.x + x, origin.z + z};
  b.yaw = yaw;
  b.width = w;
  b.depth = d;
  b.wall = std::move(wall);
  b.roof = std::move(roof);
  return b;
}

// With yaw 90 the local point (0, 1) lands one metre towards +x of the centre, so the front looks
// towards -x.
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
  const double w = b.width, d = b.depth, t = wallThickness;
  const bool upper = hasUpperFloor(b);
  const double h = upper ? lowerStorey : b.height, rise = h / risers;
  const Rect inside{-w / 2 + t, w / 2 - t, -d / 2 + t, d / 2 - t};
  const double split = -d / 2 + d * 0.55;
  // the stairs run up along the right wall, from the front room over the inner wall's end
  const double stairX = inside.x1 - stairWidth, stairFoot = inside.z0 + stairApproach;
  const double stairTop = stairFoot + (risers - 1) * tread;
  const double right = upper ? stairX : inside.x1;
  if (upper && (inside.z1 - stairTop < 1.5 || right - inside.x0 < 6))
    throw std::runtime_error(b.name + ": a building " + std::to_string(w) + " by " + std::to_string(d) + " m has no room for stairs");
  const RoomKinds kinds = roomKindsOf(b.kind);
  const std::vector<std::string>& below = upper ? kinds.withUpperFloor : kinds.ground;

  std::vector<Room> rooms;
  std::vector<Opening> innerDoors;
  auto doorway = [&](Room& front, Room& back, double centre) {
    front.ways.push_back({Side::Back, centre - doorwayWidth / 2, centre + doorwayWidth / 2});
    back.ways.push_back({Side::Front, centre - doorwayWidth / 2, centre + doorwayWidth / 2});
    innerDoors.push_back({centre - doorwayWidth / 2, centre + doorwayWidth / 2, 0, doorwayHeight});
  };
  rooms.push_back({below[0], below[0], {inside.x0, right, inside.z0, split - t / 2}, floorTop, {}, {}});
  rooms[0].ways.push_back({Side::Front, -b.doorWidth / 2, b.doorWidth / 2});
  if (upper) rooms[0].ways.push_back({Side::Right, inside.z0, stairFoot});
  P2 first = displaySpot(0), last = displaySpot(displaySpots - 1);
  rooms[0].clear.push_back({first.x - 0.2, last.x + 0.2, first.z - 0.2, last.z + 0.2});
  if (!upper && below.size() >= 3) {
    // two rooms at the back side by side, the second the smaller, each with its doorway to the front
    double second = std::min(3.3, (inside.width() - t) / 2), wallX = inside.x1 - second - t / 2;
    rooms.push_back({below[1], below[1], {inside.x0, wallX - t / 2, split + t / 2, inside.z1}, floorTop, {}, {}});
    rooms.push_back({below[2], below[2], {wallX + t / 2, inside.x1, split + t / 2, inside.z1}, floorTop, {}, {}});
    for (std::size_t i : {1u, 2u}) doorway(rooms[0], rooms[i], (rooms[i].inner.x0 + rooms[i].inner.x1) / 2);
    wall(parts, "PartitionWall", false, wallX, split + t / 2, inside.z1, floorTop, h, {}, "Interior");
  } else {
    rooms.push_back({below[1], below[1], {inside.x0, right, split + t / 2, inside.z1}, floorTop, {}, {}});
    // off to one side, so the front door does not look straight through
    doorway(rooms[0], rooms[1], std::clamp(w * 0.25, inside.x0 + 1.2, right - 1.2));
  }
  wall(parts, "InnerWall", true, split, inside.x0, right, floorTop, h, innerDoors, "Interior");

  // the outer walls, with the front door and a window in every room's outer side
  std::map<Side, std::vector<Opening>> lower, higher;
  const Opening frontDoor{-b.doorWidth / 2, b.doorWidth / 2, 0, b.doorHeight};
  lower[Side::Front].push_back(frontDoor);
  if (upper) {
    Room up{"Upstairs" + below[2], below[2], {inside.x0, stairX - 0.1, inside.z0, inside.z1}, floorTop + h, {}, {}};
    up.ways.push_back({Side::Right, stairTop, inside.z1});
    rooms.push_back(std::move(up));
  }
  for (Room& room : rooms) {
    auto& openings = room.floor > floorTop ? higher : lower;
    const Rect& r = room.inner;
    const std::vector<Opening> doors = room.floor > floorTop ? std::vector<Opening>{} : std::vector<Opening>{frontDoor};
    if (r.z0 <= inside.z0 + 1e-6) addWindows(room, Side::Front, r.x0, r.x1, doors, openings[Side::Front]);
    if (r.z1 >= inside.z1 - 1e-6) addWindows(room, Side::Back, r.x0, r.x1, {}, openings[Side::Back]);
    if (r.x0 <= inside.x0 + 1e-6) addWindows(room, Side::Left, r.z0, r.z1, {}, openings[Side::Left]);
    if (r.x1 >= inside.x1 - 1e-6) addWindows(room, Side::Right, r.z0, r.z1, {}, openings[Side::Right]);
  }
  auto outerWalls = [&](const std::string& prefix, double base, double height, std::map<Side, std::vector<Opening>>& openings) {
    wall(parts, prefix + "FrontWall", true, -d / 2 + t / 2, -w / 2, w / 2, base, height, openings[Side::Front], b.wall);
    wall(parts, prefix + "BackWall", true, d / 2 - t / 2, -w / 2, w / 2, base, height, openings[Side::Back], b.wall);
    wall(parts, prefix + "LeftWall", false, -w / 2 + t / 2, inside.z0, inside.z1, base, height, openings[Side::Left], b.wall);
    wall(parts, prefix + "RightWall", false, w / 2 - t / 2, inside.z0, inside.z1, base, height, openings[Side::Right], b.wall);
  };
  parts.push_back(box("Floor", 0, floorTop / 2 - 0.25, 0, w, floorTop + 0.5, d, "Floor"));
  outerWalls("", floorTop, h, lower);
  double top = floorTop + h;
  if (upper) {
    outerWalls("Upper", top, upperStorey, higher);
    for (int k = 1; k < risers; ++k)
      parts.push_back(box("Step", stairX + stairWidth / 2, floorTop + k * rise / 2, stairFoot + (k - 0.5) * tread, stairWidth,
                          k * rise, tread, "WoodDark"));
    // the upper floor round the stairwell, and a rail along the well's open sides
    auto slabOver = [&](double x0, double x1, double z0, double z1) {
      parts.push_back(box("UpperFloor", (x0 + x1) / 2, top - slab / 2, (z0 + z1) / 2, x1 - x0, slab, z1 - z0, "Floor"));
    };
    slabOver(inside.x0, stairX, inside.z0, inside.z1);
    slabOver(stairX, inside.x1, inside.z0, stairFoot);
    slabOver(stairX, inside.x1, stairTop, inside.z1);
    parts.push_back(box("Railing", stairX - 0.05, top + 0.5, (stairFoot + stairTop) / 2, 0.1, 1.0, stairTop - stairFoot, "WoodDark"));
    parts.push_back(box("Railing", (stairX - 0.1 + inside.x1) / 2, top + 0.5, stairFoot - 0.05, inside.x1 - stairX + 0.1, 1.0, 0.1,
                        "WoodDark"));
    top += upperStorey;
  }
  parts.push_back(box("Roof", 0, top + 0.15, 0, w + 0.6, 0.3, d + 0.6, b.roof));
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
  for (const Room& room : rooms) parts.push_back(roomNode(room, b));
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
    // The panel is never rotated, so a run has to follow x or z.
    bool alongX = std::abs(x1 - x0) > std::abs(z1 - z0);
    parts.push_back(box(name, (x0 + x1) / 2, 0.55, (z0 + z1) / 2, alongX ? len : 0.08, 0.9, alongX ? 0.08 : len, "Fence"));
    // Runs are at least 2.5 m long, so the count is not zero when it divides below. An 8 m side
    // gives 3 gaps and 4 posts.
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
