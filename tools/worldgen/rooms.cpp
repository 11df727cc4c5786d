#include "rooms.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "buildings.h"
#include "furniture.h"
#include "loot_tables.h"
#include "random.h"

namespace worldgen {

namespace {

constexpr double lootDensity = 0.4;
// A pickup lands up to a metre from its candidate point in x and z; the rest keeps it off the walls
// and the furniture.
constexpr double lootReach = 1.15;
// The floor a room keeps free for its loot, across and along: a zone's grid sits 5 cm off its middle.
constexpr double lootFloor = 2 * lootReach + 0.12;

// The candidate points of a loot zone along one world axis, relative to the zone's centre, as the zone
// lays them: a step apart, the first a step in from the box's edge, all short of the far edge.
std::vector<float> lootGridAlong(double extent) {
  const float step = static_cast<float>(1 / lootDensity), half = static_cast<float>(cm(extent)) * 0.5f;
  std::vector<float> points;
  for (int i = 1; -half + static_cast<float>(i) * step < half; ++i) points.push_back(-half + static_cast<float>(i) * step);
  return points;
}

// The extent of a zone box along one world axis whose grid sits centred in a free floor of the given
// extent, keeping every pickup on it; throws when there is no space for a single point.
double lootExtentFor(const std::string& zone, double free) {
  double step = 1 / lootDensity, usable = free - 2 * lootReach;
  if (usable < 0) throw std::runtime_error(zone + ": a floor " + std::to_string(free) + " m across has no place for loot");
  // n points span (n - 1) steps; a box just short of (n + 1) steps holds exactly them, 5 cm off centre,
  // which may cost the last point.
  for (double n = std::floor(usable / step) + 1; n >= 1; --n) {
    double extent = (n + 1) * step - 0.1;
    std::vector<float> grid = lootGridAlong(extent);
    if (!grid.empty() && grid.back() + lootReach <= free / 2 + 1e-3 && grid.front() - lootReach >= -free / 2 - 1e-3) return extent;
  }
  throw std::runtime_error(zone + ": its candidate points would put loot off a floor " + std::to_string(free) + " m across");
}

// A loot zone over a free floor of the building. A zone lays its box along the world's axes whatever
// its rotation, so the box is turned back to them and sized in world axes.
Json lootZone(const std::string& zone, const BuildingPlan& b, const Rect& free, double floor, const std::string& table) {
  double turns = b.yaw / 90;
  if (turns != std::round(turns)) throw std::runtime_error(b.name + ": loot zones need a building square to the axes");
  bool across = static_cast<long>(std::round(turns)) % 2 != 0;  // the building's x runs along the world's z
  double spanX = across ? free.depth() : free.width(), spanZ = across ? free.width() : free.depth();
  Json n = node("LootZone");
  n["tag"] = "lootzone";
  n["position"] = vec((free.x0 + free.x1) / 2, floor, (free.z0 + free.z1) / 2);
  if (b.yaw != 0) n["rotation"] = vec(0, -b.yaw, 0);
  n["scale"] = vec(lootExtentFor(zone, spanX), 1, lootExtentFor(zone, spanZ));
  components(n).push_back(
      {{"type", "LootZoneScript"}, {"zoneType", "World/LootZones/" + table}, {"lootChance", 35}, {"lootDensity", lootDensity}});
  return n;
}

// What stands in a room of each kind, the pieces that matter first: a piece that finds no place along
// the walls is left out.
const std::vector<std::string>& furnitureOf(const std::string& kind) {
  static const std::map<std::string, std::vector<std::string>> lists{
      {"Kitchen", {"Fridge", "Stove", "Sink", "Counter", "Table", "Counter", "Cupboard"}},
      {"LivingRoom", {"Sofa", "TvStand", "Shelf", "Table", "Cupboard"}},
      {"Bedroom", {"Bed", "Wardrobe", "Nightstand", "Cupboard"}},
      {"Bathroom", {"Bathtub", "Toilet", "Basin"}},
      {"Garage", {"Workbench", "Rack", "Rack", "Crates", "Locker", "Rack", "Crates"}},
      {"Storeroom", {"Rack", "Rack", "Rack", "Rack", "Crates", "Rack", "Crates", "Rack", "Crates"}},
      {"ShopFloor", {"ShopCounter", "ShopShelf", "ShopShelf", "Fridge", "ShopShelf", "ShopShelf", "Fridge", "ShopShelf"}},
      {"Kiosk", {"ShopCounter", "ShopShelf", "Fridge", "ShopShelf"}},
      {"Ward", {"HospitalBed", "HospitalBed", "Nightstand", "HospitalBed", "MedicineCabinet", "Nightstand"}},
      {"Pharmacy", {"MedicineCabinet", "MedicineCabinet", "ShopCounter", "MedicineCabinet", "Shelf"}},
      {"Office", {"Desk", "Desk", "Locker", "Locker", "Shelf", "Desk", "Cupboard"}},
      {"Armoury", {"GunRack", "GunRack", "Locker", "Locker", "AmmoCrates", "GunRack", "Rack"}},
      {"Barracks", {"Bunk", "Bunk", "Locker", "Locker", "Bunk", "Table"}},
      {"MilitaryArmoury", {"GunRack", "AmmoCrates", "GunRack", "AmmoCrates", "Rack", "GunRack"}},
      {"Classroom", {"Blackboard", "SchoolDesk", "SchoolDesk", "SchoolDesk", "Desk", "SchoolDesk", "SchoolDesk", "Shelf"}},
      {"Barn", {"HayBale", "HayBale", "Workbench", "HayBale", "Crates", "HayBale", "Rack"}},
  };
  auto it = lists.find(kind);
  if (it == lists.end()) throw std::runtime_error("no furniture for a room of kind " + kind);
  return it->second;
}

double lengthOf(const Rect& r, Side side) { return side == Side::Front || side == Side::Back ? r.width() : r.depth(); }

// The floor a piece of `depth` takes on a side, from `along` to `along + width` measured on that side.
Rect footprintOn(const Rect& r, Side side, double along, double width, double depth) {
  switch (side) {
    case Side::Front: return {r.x0 + along, r.x0 + along + width, r.z0, r.z0 + depth};
    case Side::Back: return {r.x0 + along, r.x0 + along + width, r.z1 - depth, r.z1};
    case Side::Left: return {r.x0, r.x0 + depth, r.z0 + along, r.z0 + along + width};
    case Side::Right: break;
  }
  return {r.x1 - depth, r.x1, r.z0 + along, r.z0 + along + width};
}

// A stretch of a side widened a little and reaching from the wall to the room's middle.
Rect reachOf(const Rect& r, const Span& s, double margin, double depth) {
  return footprintOn(r, s.side, (s.side == Side::Front || s.side == Side::Back ? s.a - r.x0 : s.a - r.z0) - margin,
                     s.b - s.a + 2 * margin, depth);
}

// The local -z of a piece points at its wall.
double yawFacingAway(Side side) {
  switch (side) {
    case Side::Front: return 0;
    case Side::Back: return 180;
    case Side::Left: return 90;
    case Side::Right: break;
  }
  return -90;
}

struct Placed {
  Rect footprint;
  Side side;
  double depth;
};

// The floor left in the middle once a piece stands along its wall.
Rect besides(Rect free, const Rect& r, const Placed& p) {
  switch (p.side) {
    case Side::Front: free.z0 = std::max(free.z0, r.z0 + p.depth); break;
    case Side::Back: free.z1 = std::min(free.z1, r.z1 - p.depth); break;
    case Side::Left: free.x0 = std::max(free.x0, r.x0 + p.depth); break;
    case Side::Right: free.x1 = std::min(free.x1, r.x1 - p.depth); break;
  }
  return free;
}

// The floor the furniture leaves in the middle: the room less the deepest piece along each wall.
Rect freeFloor(const Rect& r, const std::vector<Placed>& placed) {
  Rect free = r;
  for (const Placed& p : placed) free = besides(free, r, p);
  return free;
}

// The first place along the walls, the back wall's first, where a piece keeps off the ways, the other
// pieces and, when tall, the windows, and leaves the room its floor for loot; none if there is none.
std::optional<Placed> placeFor(const Room& room, const Footprint& f, const std::vector<Rect>& keepClear,
                               const std::vector<Placed>& placed, bool fromFar) {
  const Rect& r = room.inner;
  const Rect free = freeFloor(r, placed);
  const bool tall = f.height > 0.95;  // above a window's sill
  for (Side side : {Side::Back, Side::Left, Side::Right, Side::Front}) {
    double length = lengthOf(r, side);
    for (double step = 0; step + f.width <= length + 1e-9; step += 0.1) {
      Placed p{footprintOn(r, side, fromFar ? length - f.width - step : step, f.width, f.depth), side, f.depth};
      auto hits = [&](const Rect& o) { return p.footprint.overlaps(o); };
      if (std::any_of(keepClear.begin(), keepClear.end(), hits)) continue;
      if (std::any_of(placed.begin(), placed.end(), [&](const Placed& other) { return hits(other.footprint); })) continue;
      if (tall && std::any_of(room.windows.begin(), room.windows.end(), [&](const Span& w) {
            return w.side == side && hits(reachOf(r, w, 0.1, 0.05));
          }))
        continue;
      Rect left = besides(free, r, p);
      if (left.width() >= lootFloor && left.depth() >= lootFloor) return p;
    }
  }
  return std::nullopt;
}

}  // namespace

RoomKinds roomKindsOf(const std::string& kind) {
  static const std::map<std::string, RoomKinds> kinds{
      {"House", {{"Kitchen", "Bedroom", "Bathroom"}, {"Kitchen", "LivingRoom", "Bedroom"}}},
      {"Shop", {{"ShopFloor", "Storeroom"}, {}}},
      {"Clinic", {{"Ward", "Pharmacy"}, {}}},
      {"Police", {{"Office", "Armoury"}, {}}},
      {"GasStation", {{"Kiosk", "Garage"}, {}}},
      {"Warehouse", {{"Storeroom", "Garage"}, {}}},
      {"School", {{"Classroom", "Kitchen"}, {}}},
      {"Barn", {{"Barn", "Garage"}, {}}},
      {"Checkpoint", {{"Barracks", "MilitaryArmoury"}, {}}},
  };
  auto it = kinds.find(kind);
  RoomKinds rooms = it != kinds.end() ? it->second : RoomKinds{{"LivingRoom", "Storeroom"}, {}};
  // a floor above rooms that were not planned with one: the same rooms below, a storeroom above
  if (rooms.withUpperFloor.empty()) rooms.withUpperFloor = {rooms.ground.front(), rooms.ground.back(), "Storeroom"};
  return rooms;
}

Json roomNode(const Room& room, const BuildingPlan& b) {
  const Rect& r = room.inner;
  std::vector<Rect> keepClear = room.clear;
  for (const Span& way : room.ways)
    keepClear.push_back(reachOf(r, way, 0.2, (way.side == Side::Front || way.side == Side::Back ? r.depth() : r.width()) / 2));
  std::vector<Placed> placed;
  Json n = node(room.name);
  Json& parts = children(n);
  // rooms alike are not furnished alike: half start along their walls from the other end
  const bool fromFar = hashOf(b.name + room.name) % 2 != 0;
  for (const std::string& piece : furnitureOf(room.kind)) {
    std::optional<Placed> at = placeFor(room, footprintOf(piece), keepClear, placed, fromFar);
    if (!at) continue;
    const Rect& f = at->footprint;
    Json p = furnitureNode(piece);
    p["position"] = vec((f.x0 + f.x1) / 2, room.floor, (f.z0 + f.z1) / 2);
    if (double yaw = yawFacingAway(at->side); yaw != 0) p["rotation"] = vec(0, yaw, 0);
    parts.push_back(std::move(p));
    placed.push_back(*at);
  }
  parts.push_back(lootZone(b.name + "/" + room.name, b, freeFloor(r, placed), room.floor, room.kind));
  return n;
}

void addRoomLootTables(std::map<std::string, Json>& files) {
  auto items = itemPaths;
  auto table = [&](const std::string& name, Json common, Json uncommon, Json rare) {
    addLootTable(files, name, std::move(common), std::move(uncommon), std::move(rare));
  };
  table("Kitchen", items({"CannedBeans", "CannedSoup", "CannedPeaches", "CannedTuna", "Crackers", "Juice", "WaterBottle", "Apple"}),
        items({"Soda", "Chocolate", "EnergyBar", "Knife", "Cloth"}), items({"EnergyDrink", "Machete"}));
  table("LivingRoom", items({"Soda", "Crackers", "Chocolate", "Juice", "Cloth", "Sticks"}),
        items({"Flashlight", "Rope", "Painkillers", "BaseballBat", "Jacket"}),
        items({"HuntingRifle", "HuntingRifleMagazine", "Scope"}));
  table("Bedroom", items({"Shirt", "Trousers", "Cap", "Beanie", "Jacket"}),
        items({"CargoPants", "SmallBackpack", "Vest", "Cloth", "BaseballBat"}), items({"LargeBackpack", "HikingBackpack", "Revolver"}));
  table("Bathroom", items({"Bandage", "Painkillers", "Disinfectant"}), items({"Antibiotics", "Splint", "Cloth"}), items({"Medkit"}));
  table("Garage", items({"Nails", "WoodPlanks", "MetalScrap", "Rope", "Hammer"}),
        items({"Crowbar", "Shovel", "Hatchet", "GunParts", "Flashlight", "Machete"}), items({"Blowtorch", "Sledgehammer", "FireAxe"}));
  table("Storeroom", items({"WoodPlanks", "Nails", "MetalScrap", "Log", "Cloth", "Rope"}),
        items({"Hammer", "Crowbar", "FireAxe", "GunParts", "WaterBottle", "CannedBeans"}), items({"Blowtorch", "Sledgehammer"}));
  table("ShopFloor", items({"CannedBeans", "CannedSoup", "Soda", "WaterBottle", "Crackers", "CannedTuna", "Chocolate", "Juice"}),
        items({"EnergyBar", "EnergyDrink", "Apple", "CannedPeaches", "Flashlight"}), items({"SmallBackpack", "HikingBackpack"}));
  table("Kiosk", items({"Soda", "EnergyBar", "Crackers", "EnergyDrink", "Chocolate", "WaterBottle"}),
        items({"Rope", "Flashlight", "Beanie", "Cap"}), items({"Crowbar"}));
  table("Ward", items({"Bandage", "Painkillers", "Splint"}), items({"Cloth", "Disinfectant", "Antibiotics"}), items({"Medkit"}));
  table("Pharmacy", items({"Painkillers", "Antibiotics", "Bandage", "Disinfectant"}), items({"Medkit", "Splint"}),
        items({"Medkit"}));
  table("Office", items({"PistolMagazine", "RevolverRounds", "ShotgunShells"}),
        items({"Pistol", "Revolver", "PoliceVest", "WeaponLight", "GunParts", "Flashlight"}), items({"Shotgun", "RedDotSight"}));
  table("Armoury", items({"PistolMagazine", "RifleMagazine", "ShotgunShells", "RevolverRounds", "Pistol"}),
        items({"Shotgun", "Revolver", "GunParts", "PoliceVest", "Helmet", "WeaponLight"}),
        items({"Rifle", "SMG", "Silencer", "Scope", "TacticalVest", "RedDotSight"}));
  table("Barracks", items({"MRE", "WaterBottle", "Bandage", "ArmyJacket", "ArmyTrousers"}),
        items({"Helmet", "TacticalVest", "RifleMagazine", "Medkit"}), items({"Rifle", "SMG"}));
  table("MilitaryArmoury", items({"RifleMagazine", "PistolMagazine", "ShotgunShells", "HuntingRifleMagazine"}),
        items({"Rifle", "SMG", "Shotgun", "TacticalVest", "Helmet", "Scope"}), items({"Silencer", "RedDotSight", "HuntingRifle"}));
  table("Classroom", items({"Crackers", "Soda", "Juice", "Chocolate", "Cap", "Beanie"}),
        items({"SmallBackpack", "Jacket", "Bandage", "Painkillers"}), items({"HikingBackpack", "Flashlight"}));
  table("Barn", items({"Rope", "WoodPlanks", "Nails", "Log", "Sticks"}),
        items({"Shovel", "Hatchet", "Hammer", "Apple", "Machete", "Crowbar"}), items({"HuntingRifle", "Sledgehammer", "FireAxe"}));
}

}  // namespace worldgen
