/*
 * Turns a seed into the game's data files: a map from asset path to JSON with materials, sounds,
 * templates, spawn zone tables and, last, the scene that refers to them by those paths.
 * generateWorld runs the other functions: the Layout answers where ground, roads, water and places
 * are, the building plans say what is taken, and each builder returns one node of the scene. Nodes
 * and files find each other only through strings, so a renamed node or key has to be renamed
 * wherever its path is spelled. Trees and rocks draw from one random generator in turn, which
 * makes the order of those two calls part of the result.
 */
#include "world.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "buildings.h"
#include "furniture.h"
#include "loot_tables.h"
#include "layout.h"
#include "overlay.h"
#include "places.h"
#include "random.h"
#include "rooms.h"
#include "towns.h"

namespace worldgen {

namespace {

// Turns the radians of atan2 into the degrees that node rotations are written in.
constexpr double degrees = 180 / 3.14159265358979;
// The side of a region in metres. The grid given to RegionManager is cut with it as well, so the
// borders that offRegionBorder steps away from are the borders of that grid.
constexpr double regionSize = 64;

// A point on the line between two regions belongs to neither, and a zone there would pool what it spawns
// in the first region of all: such a point moves half a metre off the line.
double offRegionBorder(double v) {
  // Counts regions from the world's low edge, so a whole number means a border: 64 m in from the
  // edge gives 1, and 96 m in gives 1.5, the middle of a region.
  double cells = (v + Layout::half) / regionSize;
  return std::abs(cells - std::round(cells)) < 0.01 ? v + 0.5 : v;
}

Json component(const std::string& type) { return Json{{"type", type}}; }

// Both anchors are the same point, so the size is a fixed one and the position an offset from that
// point. A part that has to stretch with its parent needs two different anchors, as the loading
// screen's backdrop spells out for itself.
Json rect(std::array<double, 2> anchor, std::array<double, 2> position, std::array<double, 2> size) {
  return {{"type", "RectTransform"},
          {"anchorMin", Json::array({anchor[0], anchor[1]})},
          {"anchorMax", Json::array({anchor[0], anchor[1]})},
          {"anchoredPosition", Json::array({position[0], position[1]})},
          {"sizeDelta", Json::array({size[0], size[1]})}};
}

// The last part of each key is the name the building plans, the bridge, the roads and the
// templates give as their material. A colour can change freely, but a name has to change at its
// users too.
void addMaterials(std::map<std::string, Json>& files) {
  const std::vector<std::pair<std::string, std::string>> colours{
      {"Road", "#3b3b3e"},        {"Floor", "#8a7660"},       {"Interior", "#d8d2c4"},  {"HouseCream", "#e6d8b0"},
      {"HouseBlue", "#8fa9c4"},   {"HouseGreen", "#9db58a"},  {"ShopWhite", "#eeeeea"}, {"ClinicWhite", "#f4f6f6"},
      {"PoliceBlue", "#34508a"},  {"GasRed", "#b8332b"},      {"WarehouseGrey", "#8c8f93"}, {"RoofRed", "#8e3b2c"},
      {"RoofGrey", "#5a5d62"},    {"RoofGreen", "#4d6b4a"},   {"RoofDark", "#2f3236"},  {"Metal", "#a0a4a8"},
      {"Fence", "#7a5a3a"},       {"SignShop", "#e8a317"},    {"SignClinic", "#d62828"}, {"SignPolice", "#1d4ed8"},
      {"SignGasStation", "#f1c40f"}, {"Bark", "#5b4030"},     {"PineNeedles", "#2c4d2a"}, {"Leaves", "#4f7a32"},
      {"Rock", "#7d7a74"},        {"Water", "#2f5f86"},       {"SchoolBrick", "#a65a42"}, {"SignSchool", "#2e7d32"},
      {"BarnRed", "#9b2d20"},     {"SignBarn", "#f2e6c8"},    {"ArmyGreen", "#55603f"}, {"SignCheckpoint", "#d9d9d9"},
      {"Concrete", "#b3b0a8"},    {"Sandbag", "#a8936a"},     {"TentOrange", "#d9782d"}, {"TentGreen", "#4e7a45"},
      {"Field", "#6b4f32"},       {"Crops", "#b9a53c"},       {"Beacon", "#ff2a1a"}};
  for (const auto& [name, colour] : colours) files["World/Materials/" + name] = {{"type", "Material"}, {"color", colour}};
}

// The clips come in pairs ending in Day and Night, because ambienceRegions appends those endings
// to a region's sound. A new sound therefore needs both clips, and the Default pair is the one the
// environment controller names outright.
void addSounds(std::map<std::string, Json>& files) {
  struct Clip {
    std::string name, waveform;
    double frequency, duration, volume;
  };
  const std::vector<Clip> clips{{"ForestDay", "Chirp", 2600, 4, 0.12},  {"ForestNight", "Square", 4200, 3, 0.04},
                                {"TownDay", "Noise", 180, 5, 0.05},     {"TownNight", "Sine", 90, 5, 0.04},
                                {"LakeDay", "Noise", 420, 5, 0.08},     {"LakeNight", "Chirp", 700, 4, 0.06},
                                {"DefaultDay", "Noise", 250, 5, 0.04},  {"DefaultNight", "Sine", 120, 5, 0.03}};
  for (const Clip& c : clips)
    files["World/Sounds/" + c.name] = {{"type", "AudioClip"},
                                      {"waveform", c.waveform},
                                      {"frequencyHz", c.frequency},
                                      {"duration", c.duration},
                                      {"volume", c.volume}};
}

// Trees stand as templates so the cutting behaviour can join every tree in one place.
void addTemplates(std::map<std::string, Json>& files) {
  // Makes one visible piece on the template's vertical axis: only its height is given, x and z
  // stay 0. It carries no collider; the tree as a whole gets one, and the rock adds its own.
  auto part = [](const std::string& name, double y, double sx, double sy, double sz, const std::string& primitive,
                 const std::string& material) {
    Json n = node(name);
    n["position"] = vec(0, y, 0);
    n["scale"] = vec(sx, sy, sz);
    components(n).push_back({{"type", "MeshFilter"}, {"primitive", primitive}});
    components(n).push_back({{"type", "MeshRenderer"}, {"materials", Json::array({"World/Materials/" + material})}});
    return n;
  };
  // Puts the body, the collider and the scripts on the root and hangs the visible parts below it,
  // then files the result under its name. The parts come by value, so they can be moved into the
  // node.
  auto tree = [&](const std::string& name, std::vector<Json> parts) {
    Json n = node(name);
    n["tag"] = "Tree";
    // Cuttable: an axe brings it down, it falls on its kinematic body's release and leaves wood.
    components(n).push_back({{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}, {"mass", 300}, {"angularDrag", 0.5}});
    // With its centre 3.5 up and a height of 7, the capsule runs from the tree's base to 7 m. It
    // is about as thick as the trunk, so the much wider crowns do not block anything. The scale
    // treesNode gives a tree comes on top of these sizes.
    components(n).push_back({{"type", "CapsuleCollider"}, {"radius", 0.35}, {"height", 7}, {"center", vec(0, 3.5, 0)}});
    components(n).push_back({{"type", "treeScript"}, {"health", 150}, {"rb", "."}, {"lootScript", "."}, {"soundPlayer", "."}});
    // The two lists are read side by side: Log goes with 100 and Sticks with 60. They have to stay
    // equally long and in the same order.
    components(n).push_back({{"type", "dropLoot"}, {"drops", Json::array({"Items/Log", "Items/Sticks"})}, {"chances", Json::array({100, 60})}});
    components(n).push_back({{"type", "AudioSource"}, {"enabled", false}, {"clip", "Sounds/Combat/TreeFall"}, {"spatialBlend", 1},
                             {"minDistance", 3}, {"maxDistance", 60}});
    for (Json& p : parts) children(n).push_back(std::move(p));
    files["Templates/World/" + name] = {{"object", n}};
  };
  tree("Pine", {part("Trunk", 2, 0.45, 2, 0.45, "Cylinder", "Bark"), part("LowerCrown", 4.6, 3.6, 3.2, 3.6, "Sphere", "PineNeedles"),
                part("UpperCrown", 7, 2.2, 3.4, 2.2, "Sphere", "PineNeedles")});
  tree("Broadleaf", {part("Trunk", 1.8, 0.55, 1.8, 0.55, "Cylinder", "Bark"), part("Crown", 5.4, 5, 4.2, 5, "Sphere", "Leaves")});
  Json rock = part("Rock", 0, 1, 1, 1, "Sphere", "Rock");
  rock["position"] = vec(0, 0, 0);
  // rocksNode stretches each rock differently along its three axes, and a box follows such a
  // scale. At 0.8 it stays a little inside a mesh one unit across.
  components(rock).push_back({{"type", "BoxCollider"}, {"size", vec(0.8, 0.8, 0.8)}});
  files["Templates/World/Rock"] = {{"object", rock}};
}

// The tables for the dead are named Zombie and then the zone, since the zone files build their
// lootDropType from exactly that. A new zone needs its own table under the matching name.
void addZoneTables(std::map<std::string, Json>& files) {
  auto items = itemPaths;
  auto table = [&](const std::string& name, Json common, Json uncommon, Json rare) {
    addLootTable(files, name, std::move(common), std::move(uncommon), std::move(rare));
  };
  // what the campers left by the lake
  table("Camp", items({"WaterBottle", "CannedBeans", "Rope", "Sticks", "Cloth"}), items({"Hatchet", "Knife", "Flashlight", "HikingBackpack"}),
        items({"HuntingRifle", "HuntingRifleMagazine"}));
  table("ZombieTown", items({"Bandage", "Soda", "Crackers"}), items({"CannedBeans", "PistolMagazine", "Painkillers"}), items({"Pistol"}));
  table("ZombieRoad", items({"WaterBottle", "Rope", "Cloth"}), items({"Bandage", "EnergyBar", "Sticks", "Knife"}),
        items({"RifleMagazine", "HuntingRifleMagazine"}));
  // what the dead of the police station carry: ammunition mostly
  table("ZombieSoldier", items({"PistolMagazine", "RifleMagazine", "RevolverRounds", "MRE"}),
        items({"ShotgunShells", "HuntingRifleMagazine", "Bandage", "ArmyJacket", "ArmyTrousers"}), items({"TacticalVest", "Helmet", "SMG"}));
  // A name may be given more than once and stays in the list as often, which is how a zone's mix
  // is written: Town lists Zombie four times, Runner twice and Brute once, seven entries in all.
  auto kinds = [](std::initializer_list<const char*> names) {
    Json list = Json::array();
    for (const char* n : names) list.push_back(std::string("Templates/Zombies/") + n);
    return list;
  };
  // A town breeds mostly walkers with the odd runner and brute; runners roam the roads; soldiers
  // guard the police station in army clothes.
  auto zombies = [&](const std::string& zone, Json tops, Json pants, Json vest, Json hats, Json zombieKinds) {
    files["World/ZombieZones/" + zone] = {{"type", "ZombieSpawnZone"}, {"lootDropType", "World/LootZones/Zombie" + zone},
                                          {"pants", std::move(pants)},  {"tops", std::move(tops)},
                                          {"vest", std::move(vest)},    {"hats", std::move(hats)},
                                          {"zombieKinds", std::move(zombieKinds)}};
  };
  zombies("Town", items({"Shirt"}), items({"Trousers"}), "Items/Vest", items({"Cap"}),
          kinds({"Zombie", "Zombie", "Zombie", "Zombie", "Runner", "Runner", "Brute"}));
  // The nullptr is written to the file as a JSON null, so the vest field is still there but names
  // nothing.
  zombies("Road", items({"Shirt"}), items({"Trousers"}), nullptr, items({"Cap"}), kinds({"Zombie", "Zombie", "Runner", "Runner"}));
  zombies("Soldier", Json::array({"Zombies/Clothing/CamoShirt"}), Json::array({"Zombies/Clothing/CamoTrousers"}), "Items/TacticalVest",
          items({"Helmet"}), kinds({"Soldier"}));
}

// Declared ahead because the grass needs it before its definition, which stands with the vehicle
// and rock code below.
bool clearOfBuildings(const std::vector<BuildingPlan>& town, double x, double z, double margin);

// Grass grows on open ground: not on the roads, under the buildings or on the shore.
Json grassAmount(const Layout& layout, const std::vector<BuildingPlan>& town) {
  Json amount = Json::array();
  // The samples sit on both edges of the world, so there is one gap fewer than there are samples:
  // 5 samples over 100 m would stand 25 m apart. The terrain collider is given the same spacing.
  const double spacing = Layout::size / (Layout::resolution - 1);
  // x runs fastest, so the value for column i of row j is element j * resolution + i.
  for (int j = 0; j < Layout::resolution; ++j)
    for (int i = 0; i < Layout::resolution; ++i) {
      double x = -Layout::half + i * spacing, z = -Layout::half + j * spacing;
      // The margin of -2 draws the bare circle in from the larger side of the building: a house of
      // 10 by 8 m keeps 10 - 2 = 8 m around its centre free of grass, which still covers its
      // corners 6.4 m out. The road's margin leaves 1.5 m of bare verge, and the shore's is a
      // height above the water, not a distance from it.
      bool bare = layout.groundAt(x, z) < Layout::waterLevel + 0.6 || layout.distanceToRoad(x, z) < Layout::roadWidth / 2 + 1.5 ||
                  !clearOfBuildings(town, x, z, -2);
      amount.push_back(bare ? 0 : 1);
    }
  return amount;
}

// The ground is written twice from the same samples, once for drawing and once for collision. Both
// lists are filled in one loop, which keeps their order and length equal; if they differed, things
// would stand above or below the visible ground.
Json terrainNode(const Layout& layout, const std::vector<BuildingPlan>& town) {
  Json n = node("Terrain");
  n["layer"] = "Ground";
  // Moves the corner of the terrain to the low corner of the world, so that the world's origin
  // lies in its middle, as the Layout's coordinates expect.
  n["position"] = vec(-Layout::half, 0, -Layout::half);
  Json heights = Json::array(), metres = Json::array();
  for (double h : layout.heights()) {
    heights.push_back(h);
    // The drawn terrain takes heights as a share of heightScale, the collider takes metres. These
    // are rounded to the millimetre, 12.34567 becoming 12.346, which keeps the long list short in
    // the file.
    metres.push_back(std::round(h * Layout::heightScale * 1000) / 1000);
  }
  components(n).push_back({{"type", "Terrain"},
                           {"resolution", Layout::resolution},
                           {"size", vec(Layout::size, Layout::heightScale, Layout::size)},
                           {"heights", std::move(heights)},
                           {"grassAmount", grassAmount(layout, town)},
                           {"detailObjectDistance", 60},
                           {"grassColor", Json::array({0.42, 0.6, 0.26, 1})},
                           {"grassBlades", 3000000}});
  components(n).push_back({{"type", "TerrainCollider"},
                           {"samplesX", Layout::resolution},
                           {"samplesZ", Layout::resolution},
                           {"spacing", Layout::size / (Layout::resolution - 1)},
                           {"heights", std::move(metres)}});
  return n;
}

// A deck from bank to bank with a railing on each side, flush with the road at both ends.
Json bridgeNode(const Layout& layout, const Bridge& bridge, int index) {
  Json n = node("Bridge" + std::to_string(index));
  double ya = layout.groundAt(bridge.from.x, bridge.from.z), yb = layout.groundAt(bridge.to.x, bridge.to.z);
  // The length is measured flat, without the difference in height. It divides the sideways offset
  // below, so the two ends of a bridge have to differ in x or z.
  double dx = bridge.to.x - bridge.from.x, dz = bridge.to.z - bridge.from.z, length = std::hypot(dx, dz);
  double cx = (bridge.from.x + bridge.to.x) / 2, cz = (bridge.from.z + bridge.to.z) / 2, thickness = 0.6;
  // The yaw is 0 for a bridge towards +z and 90 towards +x. The pitch is negated because a
  // positive turn about x tips the far end down: with the far bank 1 m higher over 20 m it comes
  // to about -2.9 degrees.
  Json rotation = vec(-std::atan2(yb - ya, length) * degrees, std::atan2(dx, dz) * degrees, 0);
  // Every part is as long as the bridge and turned like it; only the offsets, the cross-section
  // and the material differ. A positive side lies to the right when looking from `from` to `to`:
  // for a bridge towards +z that is +x.
  auto part = [&](const std::string& name, double side, double y, double width, double height, const std::string& material) {
    // sideways from the deck's middle line, in the deck's frame
    double sx = dz / length * side, sz = -dx / length * side;
    Json p = box(name, cx + sx, (ya + yb) / 2 + y, cz + sz, width, height, length, material);
    p["rotation"] = rotation;
    return p;
  };
  // The box is placed by its middle, so half the thickness comes off: 0.05 - 0.3 = -0.25 puts the
  // top 5 cm above the line between the banks. That small rise keeps the deck from coinciding with
  // the ground where they meet.
  children(n).push_back(part("Deck", 0, 0.05 - thickness / 2, Layout::roadWidth + 2, thickness, "Road"));
  // The deck reaches 1 m past the road on each side. A railing 0.2 wide, centred 0.8 out, ends at
  // 0.9 and so still stands on the deck.
  for (double side : {-1.0, 1.0}) children(n).push_back(part("Railing", side * (Layout::roadWidth / 2 + 0.8), 0.6, 0.2, 1.1, "Metal"));
  return n;
}

Json roadsNode(const Layout& layout) {
  Json n = node("Roads");
  for (const Road& road : layout.roads()) {
    Json r = node(road.name);
    // Each segment joins a point to the one before it, so a road with fewer than two points gives
    // an empty node.
    for (std::size_t i = 1; i < road.points.size(); ++i) {
      P2 a = road.points[i - 1], b = road.points[i];
      // over the river the bridge carries the road
      if (layout.distanceToRiver((a.x + b.x) / 2, (a.z + b.z) / 2) < Layout::riverWidth / 2 + 10) continue;
      double ya = layout.groundAt(a.x, a.z), yb = layout.groundAt(b.x, b.z);
      double dx = b.x - a.x, dz = b.z - a.z, flat = std::hypot(dx, dz);
      // The extra 1.5 m makes a segment reach 0.75 m past each of its points: two points 10 m
      // apart get a box of 11.5 m. Neighbours overlap that way, which closes the wedge that would
      // open on the outside of a bend.
      Json seg = box("Segment", (a.x + b.x) / 2, (ya + yb) / 2 + 0.03, (a.z + b.z) / 2, Layout::roadWidth, 0.2, flat + 1.5,
                     "Road", false);
      seg["rotation"] = vec(-std::atan2(yb - ya, flat) * degrees, std::atan2(dx, dz) * degrees, 0);
      children(r).push_back(std::move(seg));
    }
    children(n).push_back(std::move(r));
  }
  int index = 0;
  for (const Bridge& bridge : layout.bridges()) children(n).push_back(bridgeNode(layout, bridge, ++index));
  return n;
}

// Where a tree ended up standing. treesNode fills the list and ambienceRegions looks in it for the
// forests.
struct Placed {
  double x, z;
};

// Tests circles around the centres, whatever way a building is turned, with the larger side plus
// the margin as radius. A house of 10 by 8 m with a margin of 8 keeps 18 m clear. A negative
// margin narrows the circle, and with no buildings at all every point is clear.
bool clearOfBuildings(const std::vector<BuildingPlan>& town, double x, double z, double margin) {
  for (const BuildingPlan& b : town)
    if (std::hypot(x - b.centre.x, z - b.centre.z) < std::max(b.width, b.depth) + margin) return false;
  return true;
}

// Cars parked in the right-hand lane along every road, and two in the town's main street; each point
// stands a little above the road and drops its vehicle onto the ground below.
Json vehicleSpawns(const Layout& layout) {
  Json n = node("VehicleSpawns");
  auto spot = [&](const std::string& name, P2 at, double yaw, const std::string& zone) {
    Json sp = node(name);
    sp["position"] = vec(at.x, layout.groundAt(at.x, at.z) + 1.5, at.z);
    sp["rotation"] = vec(0, yaw, 0);
    components(sp).push_back({{"type", "vehicleSpawnPoint"}, {"zoneType", "Zones/Vehicles/" + zone}, {"spawnChance", 60}});
    children(n).push_back(std::move(sp));
  };
  constexpr double degrees = 57.29577951308232;
  int index = 0;
  // Takes every tenth point from the seventh on. The condition adds to i because subtracting from
  // an unsigned size would wrap round on a short road; a road of 8 points or fewer gets no car.
  for (const Road& road : layout.roads())
    for (std::size_t i = 6; i + 2 < road.points.size(); i += 10) {
      P2 a = road.points[i], b = road.points[i + 1];
      if (layout.distanceToRiver(a.x, a.z) < 40) continue;
      double dx = b.x - a.x, dz = b.z - a.z, length = std::hypot(dx, dz);
      // Two equal points have no direction, and the division by the length below would give no
      // usable position.
      if (length <= 0) continue;
      double side = Layout::roadWidth / 4;  // the middle of the right-hand lane
      // Turns the direction of travel a quarter to the right: driving towards +z moves the car to
      // +x, driving towards +x moves it to -z. The yaw of the spot follows the same direction, so
      // the car faces along its lane.
      P2 at{a.x + dz / length * side, a.z - dx / length * side};
      spot("Roadside" + std::to_string(++index), at, std::atan2(dx, dz) * degrees, "Roadside");
    }
  const P2 c = Layout::town;
  // The hand-placed cars on this street keep to the same lane rule: yaw 90 heads for +x and stands
  // at z - 2, yaw -90 heads back and stands at z + 2.
  spot("MainStreetWest", {c.x - 30, c.z - 2}, 90, "Town");
  spot("MainStreetEast", {c.x + 28, c.z + 2}, -90, "Town");
  spot("PoliceStation", {c.x + 44, c.z - 2}, 90, "Police");
  const P2 m = Layout::place("Millbrook").centre, k = Layout::place("Kingsford").centre;
  spot("MillbrookNorth", {m.x + 2, m.z + 40}, 0, "Town");
  spot("MillbrookSchool", {m.x - 2, m.z + 10}, 180, "Town");
  spot("KingsfordPolice", {k.x - 9, k.z + 2}, 90, "Police");
  spot("KingsfordMainStreet", {k.x + 60, k.z - 2}, -90, "Town");
  spot("KingsfordNorthStreet", {k.x - 60, k.z + 72}, 90, "Town");
  spot("KingsfordSouthStreet", {k.x + 20, k.z - 68}, -90, "Town");
  const P2 f = Layout::place("Hollow Farm").centre;
  spot("FarmYard", {f.x + 2, f.z + 20}, 180, "Roadside");
  return n;
}

// Walks a grid over the world, shifts each candidate at random, then thins them out by noise and
// by what the ground is used for. Every tree that stays goes into the scene and into `placed`
// alike.
Json treesNode(const Layout& layout, Rng& rng, std::vector<Placed>& placed) {
  Json n = node("Trees");
  // The first number drawn seeds the forest pattern, so whatever draws from the generator before
  // this call changes where all the forests lie.
  Noise forest(rng.next());
  const double spacing = 9;
  for (double z = -Layout::half + 6; z < Layout::half - 6; z += spacing)
    for (double x = -Layout::half + 6; x < Layout::half - 6; x += spacing) {
      // With points 9 m apart and shifts of at most 3.5 m, two neighbours in a row keep at least 9
      // - 7 = 2 m between them. The grid starts 6 m in from the edge, which leaves the outermost
      // trees 2.5 m inside the world.
      double px = x + rng.range(-3.5, 3.5), pz = z + rng.range(-3.5, 3.5);
      double density = forest.fractal(px / 180, pz / 180, 3);
      // The noise varies over about 180 m and splits the land into woods, where 60 of 100
      // candidates stay, and open ground, where 2 do. The number is drawn before the tests of the
      // place below, so each candidate uses one here whether or not its ground is suitable.
      bool keep = rng.unit() < (density > 0.05 ? 0.6 : 0.02);
      if (!keep || layout.inPlace(px, pz, 25) || layout.inLake(px, pz, 12) || layout.distanceToRoad(px, pz) < 10 ||
          layout.distanceToRiver(px, pz) < Layout::riverWidth / 2 + 12 || layout.slopeAt(px, pz) > 32 || layout.groundAt(px, pz) < Layout::waterLevel + 0.5)
        continue;
      // The same noise read at a finer scale picks the kind, so pines and broadleaves stand in
      // groups instead of alternating tree by tree. The threshold below zero favours the pines.
      bool pine = forest.at(px / 60, pz / 60) > -0.1;
      Json t = node(pine ? "Pine" : "Broadleaf");
      t["template"] = pine ? "Templates/World/Pine" : "Templates/World/Broadleaf";
      // Sunk 10 cm, so that on a slope the trunk's base does not show a gap on the downhill side.
      t["position"] = vec(px, layout.groundAt(px, pz) - 0.1, pz);
      // Only trees that stay draw a turn and a size. Changing one of the tests above therefore
      // shifts the numbers for all later trees, and for the rocks that come after them.
      t["rotation"] = vec(0, std::round(rng.range(0, 360)), 0);
      double s = rng.range(0.8, 1.35);
      t["scale"] = vec(s, s, s);
      children(n).push_back(std::move(t));
      placed.push_back({px, pz});
    }
  return n;
}

Json rocksNode(const Layout& layout, Rng& rng, const std::vector<BuildingPlan>& town) {
  Json n = node("Rocks");
  // Throws points at random and keeps the suitable ones until there are 880 rocks. The limit on
  // tries ends the loop when too little ground is suitable, and then there are simply fewer rocks.
  for (int made = 0, tries = 0; made < 880 && tries < 20000; ++tries) {
    double x = rng.range(-Layout::half + 10, Layout::half - 10), z = rng.range(-Layout::half + 10, Layout::half - 10);
    if (layout.inLake(x, z, 2) || layout.distanceToRoad(x, z) < 8 || !clearOfBuildings(town, x, z, 8) ||
        layout.inTown(x, z, -40) || layout.inPlace(x, z, 5) || layout.distanceToRiver(x, z) < Layout::riverWidth / 2 + 10)
      continue;
    Json r = node("Rock");
    r["template"] = "Templates/World/Rock";
    double s = rng.range(0.6, 2.6);
    // Lifts the rock's middle by about an eighth of its size, so most of its lower half stays
    // buried: a rock of size 2 is centred 24 cm above the ground.
    r["position"] = vec(x, layout.groundAt(x, z) + s * 0.12, z);
    r["rotation"] = vec(0, std::round(rng.range(0, 360)), 0);
    r["scale"] = vec(s * rng.range(1.1, 1.8), s * rng.range(0.6, 1.0), s * rng.range(1.0, 1.5));
    children(n).push_back(std::move(r));
    ++made;
  }
  return n;
}

// Map spawn points beside the roads where they leave the towns' plateaus, so a new player sees the houses
// ahead and reaches them in a short walk, and along the roads between the places.
Json spawnPointsNode(const Layout& layout, std::vector<std::string>& paths) {
  Json n = node("SpawnPoints");
  int index = 0;
  // Puts a point 9 m to either side of the road at `here`; `before` serves only to give the road's
  // direction, so it may be the point on either side but not the same one. A side too close to
  // water is left out without using up a number.
  auto besideRoad = [&](P2 here, P2 before) {
    double dx = here.x - before.x, dz = here.z - before.z, len = std::hypot(dx, dz);
    for (double side : {-1.0, 1.0}) {
      double x = here.x - dz / len * 9 * side, z = here.z + dx / len * 9 * side;
      if (layout.inLake(x, z, 10) || layout.distanceToRiver(x, z) < 30) continue;
      Json p = node("Spawn" + std::to_string(++index));
      p["position"] = vec(x, layout.groundAt(x, z) + 0.05, z);
      children(n).push_back(std::move(p));
      // The path has to spell the node's name exactly. The list ends up in SpawnHandler's
      // mapSpawnPoints, which knows the points by these paths only.
      paths.push_back("./SpawnPoints/Spawn" + std::to_string(index));
    }
  };
  const std::vector<Road>& roads = layout.roads();
  // A view of the first seven roads, not a copy. It relies on the layout having at least seven and
  // listing the main roads first; a main road inserted further back would get no spawn points, and
  // a street moved forward would get some.
  const std::span<const Road> mainRoads(roads.data(), 7);  // the streets of Kingsford come after them
  for (const char* town : {"Ashgrove", "Millbrook", "Kingsford"}) {
    const Place& place = Layout::place(town);
    // Works 20 m inside the flat ground's radius, so a crossing is found before the road starts
    // down from the plateau.
    double edge = place.flat - 20;
    auto inside = [&](P2 p) { return std::hypot(p.x - place.centre.x, p.z - place.centre.z) < edge; };
    for (const Road& road : mainRoads)
      for (std::size_t i = 1; i < road.points.size(); ++i) {
        P2 before = road.points[i - 1], here = road.points[i];
        // One point inside and the next outside means the road crosses the edge here. Both
        // branches pass the outer point first, so the spawn points come to stand on the outer side
        // whichever way the road's points run.
        if (inside(before) && !inside(here)) besideRoad(here, before);
        else if (!inside(before) && inside(here)) besideRoad(before, here);
      }
  }
  // The numbering runs on from the towns' points, which keeps the names unique. Taking every
  // twentieth point and skipping those within 40 m of a place fills only the stretches in between.
  for (const Road& road : mainRoads)
    for (std::size_t i = 10; i + 1 < road.points.size(); i += 20)
      if (!layout.inPlace(road.points[i].x, road.points[i].z, 40)) besideRoad(road.points[i], road.points[i - 1]);
  return n;
}

Json ambienceRegions(const Layout& layout, const std::vector<Placed>& trees) {
  Json n = node("AmbienceRegions");
  auto region = [&](const std::string& name, double x, double z, double radius, const std::string& sound, bool forest) {
    Json r = node(name);
    r["position"] = vec(x, layout.groundAt(x, z), z);
    components(r).push_back({{"type", "regionScript"},
                             {"radius", radius},
                             {"daySound", "World/Sounds/" + sound + "Day"},
                             {"nightSound", "World/Sounds/" + sound + "Night"},
                             {"forest", forest}});
    children(n).push_back(std::move(r));
  };
  // a forest region over every 256 m square thick with trees, centred on its trees
  int index = 0;
  // Squares are half open, low edge in and high edge out, so a tree exactly on a line counts once.
  // Each square goes through the whole list of trees, which is fine for a generator but grows with
  // both numbers.
  for (double cz = -Layout::half; cz < Layout::half; cz += 256)
    for (double cx = -Layout::half; cx < Layout::half; cx += 256) {
      double sx = 0, sz = 0;
      int count = 0;
      for (const Placed& t : trees)
        if (t.x >= cx && t.x < cx + 256 && t.z >= cz && t.z < cz + 256) {
          sx += t.x;
          sz += t.z;
          ++count;
        }
      // A square holds about 28 by 28 candidates, near 800. Dense wood keeps some 480 before the
      // other tests and open ground some 16, so 120 marks a square that is wooded over a good
      // part. It also rules out a division by zero. The centre is the mean of the trees, which
      // pulls the region towards the wooded side.
      if (count >= 120) region("Forest" + std::to_string(++index), sx / count, sz / count, 150, "Forest", true);
    }
  region("Lake", Layout::lake.x, Layout::lake.z, Layout::lakeRadius * 1.3, "Lake", false);
  region("Town", Layout::town.x, Layout::town.z, Layout::townRadius + 20, "Town", false);
  // The second lake is taken by its place in the list, so the layout has to list at least two and
  // keep this one second.
  const Lake& mirror = Layout::lakes()[1];
  region("MirrorLake", mirror.centre.x, mirror.centre.z, mirror.radius * 1.3, "Lake", false);
  for (const char* town : {"Millbrook", "Kingsford"}) {
    const Place& p = Layout::place(town);
    region(town, p.centre.x, p.centre.z, p.flat + 20, "Town", false);
  }
  return n;
}


// Written switched off and without looping, for the environment controller, which names these
// nodes, to start. The cap of 200 particles is not reached by either use: the birds have at most
// 12 * 5 = 60 alive at once, the fireflies 10 * 4 = 40.
Json effect(const std::string& name, std::array<double, 4> start, std::array<double, 4> end, double size, double speed,
            double rate, double lifetime, double cone) {
  Json n = node(name);
  n["active"] = false;
  components(n).push_back({{"type", "ParticleSystem"},
                           {"playOnAwake", false},
                           {"looping", false},
                           {"duration", 6},
                           {"emissionRate", rate},
                           {"startLifetime", lifetime},
                           {"startSpeed", speed},
                           {"startSize", size},
                           {"coneAngle", cone},
                           {"maxParticles", 200},
                           {"startColor", Json::array({start[0], start[1], start[2], start[3]})},
                           {"endColor", Json::array({end[0], end[1], end[2], end[3]})}});
  return n;
}


// Loot that lies in the town from the start: each kind of thing where a player would look for it.
Json itemGenerators(const Layout& layout, const std::vector<BuildingPlan>& town) {
  // Turns a point in a building's own frame into a world point, for the first plan of that name.
  // The names in the table below have to match the plans' names: an unmatched one gives a default
  // point and no error.
  auto inside = [&](const std::string& building, double lx, double lz) {
    for (const BuildingPlan& b : town)
      if (b.name == building) return toWorld(b, lx, lz);
    return P2{};
  };
  struct Spot {
    const char* building;
    std::vector<const char*> items;
  };
  const std::vector<Spot> spots{
      {"PoliceStation", {"Rifle", "Pistol", "RifleMagazine", "PistolMagazine", "RedDotSight", "Silencer", "WeaponLight", "Vest"}},
      {"Shop", {"WaterBottle", "CannedBeans", "Soda", "Flashlight", "SmallBackpack"}},
      {"Clinic", {"Bandage", "Medkit"}},
      {"Warehouse", {"WoodPlanks", "Nails", "Foundation", "Wall", "StorageBox", "FireAxe", "Blowtorch"}},
      {"House1", {"Cap", "Shirt", "Trousers", "Bed", "BaseballBat", "LargeBackpack"}}};
  Json n = node("ItemGenerators");
  for (const Spot& spot : spots) {
    int i = 0;
    for (const char* item : spot.items) {
      // The count starts anew in every building, so the order of a building's items decides which
      // display spot each one takes.
      P2 at = displaySpot(i++);
      P2 p = inside(spot.building, at.x, at.z);
      Json g = node(item);
      // The height comes from the ground under the item itself, not under the building's centre,
      // with 1 m added so that it starts above the floor.
      g["position"] = vec(p.x, layout.groundAt(p.x, p.z) + 1, p.z);
      components(g).push_back({{"type", "IteractGenerator"}, {"item", std::string("Items/") + item}});
      children(n).push_back(std::move(g));
    }
  }
  return n;
}

Json zombieZones(const Layout& layout) {
  Json n = node("ZombieSpawnZones");
  auto zone = [&](const std::string& name, double x, double z, double w, double d, const std::string& kind) {
    // The centre is moved before anything is read from it, so the zone's height belongs to the
    // place where it really ends up.
    x = offRegionBorder(x);
    z = offRegionBorder(z);
    Json zn = node(name);
    zn["tag"] = "zombiezone";
    zn["position"] = vec(x, layout.groundAt(x, z) + 0.5, z);
    // Width and depth run along the world's axes, x and z; no rotation is written, so a zone along
    // a street only fits streets square to the axes.
    zn["scale"] = vec(w, 1, d);
    components(zn).push_back({{"type", "ZombieSpawnZoneScritp"},
                              {"zombieZone", "World/ZombieZones/" + kind},
                              {"lootChance", 30},
                              // a candidate place every 4 m
                              {"zombieDensity", 1},
                              {"zombieSpawnChance", kind == "Town" ? 35 : kind == "Soldier" ? 60 : 30},
                              {"zombieTemplate", "Templates/Zombies/Zombie"}});
    children(n).push_back(std::move(zn));
  };
  const P2 c = Layout::town;
  zone("MainStreetWest", c.x - 55, c.z, 50, 12, "Town");
  zone("MainStreetEast", c.x + 50, c.z, 50, 12, "Town");
  zone("CrossStreetNorth", c.x, c.z + 60, 12, 50, "Town");
  zone("CrossStreetSouth", c.x, c.z - 55, 12, 40, "Town");
  zone("PoliceStation", c.x + 36, c.z - 9, 16, 9, "Soldier");
  const P2 m = Layout::place("Millbrook").centre, k = Layout::place("Kingsford").centre;
  zone("MillbrookSouth", m.x, m.z - 45, 12, 50, "Town");
  zone("MillbrookNorth", m.x, m.z + 40, 12, 50, "Town");
  int street = 0;
  // Three streets and a stretch either side of the middle give Kingsford1 to Kingsford6, counted
  // from the south. Each stretch is 40 m long around 52, so it covers 32 to 72 m from the centre
  // and leaves the crossing between them empty.
  for (double dz : {-70.0, 0.0, 70.0})
    for (double dx : {-52.0, 52.0}) zone("Kingsford" + std::to_string(++street), k.x + dx, k.z + dz, 40, 10, "Town");
  // The station stands at -17, 19 from the same centre and is 11 m deep, so its front is at 19 -
  // 5.5 = 13.5. The zone reaches from 5 to 11 and lies in the open before the door.
  zone("KingsfordPolice", k.x - 17, k.z + 8, 18, 6, "Soldier");
  // the checkpoint is held by the dead of its garrison
  const P2 cp = Layout::place("Checkpoint").centre;
  zone("Checkpoint", cp.x, cp.z, 24, 24, "Soldier");
  zone("FarmYard", Layout::place("Hollow Farm").centre.x, Layout::place("Hollow Farm").centre.z + 10, 24, 16, "Road");
  zone("Camp", Layout::place("Lakeside Camp").centre.x + 14, Layout::place("Lakeside Camp").centre.z, 12, 12, "Road");
  int index = 0;
  for (const Road& road : layout.roads())
    for (std::size_t i = 12; i + 4 < road.points.size(); i += 12) {
      P2 p = road.points[i];
      // Zones near a place are skipped because the places have zones of their own, and two on the
      // same ground would fill it twice.
      if (layout.inPlace(p.x, p.z, 20) || layout.distanceToRiver(p.x, p.z) < 30) continue;
      zone("Roadside" + std::to_string(++index), p.x, p.z, 16, 16, "Road");
    }
  return n;
}

// The transform comes ready-made, so a caller can add to it first, as the map's facing marker does
// with its pivot.
Json image(const std::string& name, Json rectTransform, std::array<double, 4> colour) {
  Json n = node(name);
  components(n).push_back(std::move(rectTransform));
  components(n).push_back({{"type", "Image"}, {"color", Json::array({colour[0], colour[1], colour[2], colour[3]})}});
  return n;
}

// The name of every place written on the map over it, the towns' larger; the map is 600 units for the
// whole world, centred on the origin.
Json placeNames(std::array<double, 2> mapCentre, double mapSize) {
  Json names = Json::array();
  for (const Place& p : Layout::places()) {
    bool town = p.kind == "Town" || p.kind == "Village", water = p.kind == "Lake" || p.kind == "River";
    // The world's z becomes the map's y. A place a quarter of the world's size east of the origin
    // lands 150 units right of the centre on a map of 600.
    double x = mapCentre[0] + p.centre.x / Layout::size * mapSize, y = mapCentre[1] + p.centre.z / Layout::size * mapSize;
    Json label = node("Name" + p.name);
    // above the place, clear of its buildings; the water's names on the water
    double above = water ? 0 : town ? 85 : 48;
    // The lift is given in metres and scaled like the position, so the name keeps its distance
    // from the place if the map's size changes.
    components(label).push_back(rect({0.5, 0.5}, {x, y + above / Layout::size * mapSize}, {180, 24}));
    components(label).push_back({{"type", "Text"},
                                  {"color", water ? Json::array({0.8, 0.92, 1, 1}) : Json::array({1, 1, 0.92, 1})},
                                  {"text", p.name},
                                  {"fontSize", town ? 18 : 14},
                                  {"alignment", "MiddleCenter"}});
    names.push_back(std::move(label));
  }
  return names;
}

// The map on M, closed until the player opens it, with a legend beside it. The building kinds and their
// colours are one table, for the map's painting and for the legend's swatches.
Json mapScreen() {
  struct Entry {
    const char* label;
    const char* prefix;  // a building kind; none for the rest
    std::array<double, 4> colour;
  };
  // The last three rows have fixed places: the colours for spawn points and vehicles are read
  // further down by counting back from the end. New kinds go above them.
  const std::vector<Entry> legend{{"House", "House", {0.78, 0.42, 0.3, 1}},
                                  {"Shop", "Shop", {0.3, 0.55, 0.9, 1}},
                                  {"Clinic", "Clinic", {0.95, 0.95, 0.95, 1}},
                                  {"Police", "Police", {0.55, 0.35, 0.85, 1}},
                                  {"Warehouse", "Warehouse", {0.9, 0.7, 0.2, 1}},
                                  {"School", "School", {0.95, 0.55, 0.15, 1}},
                                  {"Barn", "Barn", {0.6, 0.15, 0.12, 1}},
                                  {"Checkpoint", "Checkpoint", {0.35, 0.42, 0.25, 1}},
                                  {"Road", nullptr, {0.22, 0.22, 0.23, 1}},
                                  {"Spawn point", nullptr, {0.3, 1, 0.4, 1}},
                                  {"Vehicle seen", nullptr, {0.2, 0.9, 0.95, 1}},
                                  {"You", nullptr, {0.95, 0.15, 0.1, 1}}};
  auto colour = [](const std::array<double, 4>& c) { return Json::array({c[0], c[1], c[2], c[3]}); };
  Json kinds = Json::array();
  Json rows = Json::array();
  // Twelve rows 28 apart run from 152 down to 152 - 11 * 28 = -156, which fits the panel's half
  // height of 177. A thirteenth row would need a taller panel and a higher start.
  double y = 152;
  for (const Entry& e : legend) {
    // Only building kinds go into the table for painting the map; the other rows are there for the
    // reader of the legend.
    if (e.prefix) kinds.push_back({{"prefix", e.prefix}, {"colour", colour(e.colour)}});
    rows.push_back(image(std::string(e.label) + "Swatch", rect({0.5, 0.5}, {-70, y}, {16, 16}), e.colour));
    Json label = node(std::string(e.label) + "Label");
    components(label).push_back(rect({0.5, 0.5}, {20, y}, {150, 22}));
    components(label).push_back({{"type", "Text"}, {"text", e.label}, {"fontSize", 16}, {"alignment", "MiddleLeft"}});
    rows.push_back(std::move(label));
    y -= 28;
  }
  Json legendNode = image("Legend", rect({0.5, 0.5}, {440, 0}, {200, 354}), {0.05, 0.06, 0.07, 0.9});
  children(legendNode) = std::move(rows);

  Json n = node("MapScreen");
  components(n).push_back({{"type", "Canvas"}, {"sortOrder", 5}, {"scaleMode", "ScaleWithScreenSize"}, {"enabled", false}});
  // The dotted paths start at the scene's root object and not at the node that holds them, which
  // is why this node names itself in full.
  components(n).push_back({{"type", "MapScreen"},
                           {"canvas", "./MapScreen"},
                           {"mapImage", "./MapScreen/Map"},
                           {"playerMarker", "./MapScreen/PlayerMarker"},
                           {"facingMarker", "./MapScreen/Facing"},
                           {"terrain", "./Terrain"},
                           {"water", "./Water"},
                           {"roads", "./Roads"},
                           {"buildings", "./Buildings"},
                           {"spawnPoints", "./SpawnPoints"},
                           {"buildingKinds", std::move(kinds)},
                           {"spawnPointColour", colour(legend[legend.size() - 3].colour)},
                           {"vehicleColour", colour(legend[legend.size() - 2].colour)}});
  Json backdrop = image("Backdrop", rect({0.5, 0.5}, {0, 0}, {4000, 4000}), {0.03, 0.04, 0.05, 0.85});
  // Shares its centre with the map and is 12 units larger, which leaves a border of 6 on every
  // side.
  Json frame = image("Frame", rect({0.5, 0.5}, {0, -10}, {612, 612}), {0.85, 0.8, 0.65, 1});
  Json map = image("Map", rect({0.5, 0.5}, {0, -10}, {600, 600}), {1, 1, 1, 1});
  Json title = node("Title");
  components(title).push_back(rect({0.5, 0.5}, {0, 318}, {600, 30}));
  components(title).push_back({{"type", "Text"}, {"text", "Map  (M to close)"}, {"fontSize", 22}, {"alignment", "MiddleCenter"}});
  // The colour repeats the legend's row for the player by hand, so the two have to be changed
  // together.
  Json marker = image("PlayerMarker", rect({0.5, 0.5}, {0, 0}, {12, 12}), {0.95, 0.15, 0.1, 1});
  Json facingRect = rect({0.5, 0.5}, {0, 0}, {4, 20});
  // The pivot in the middle of the lower edge lets the bar turn about its foot, which sits on the
  // player's position, instead of about its own middle.
  facingRect["pivot"] = Json::array({0.5, 0});
  Json facing = image("Facing", std::move(facingRect), {1, 0.95, 0.3, 1});
  // The order is from back to front. The backdrop covers the whole screen and has to come first,
  // while the names and then the markers and the legend go over the map.
  children(n) = Json::array({backdrop, frame, map, title});
  // Centre and size have to be those of the Map image above, or the names drift away from their
  // places.
  for (Json& name : placeNames({0, -10}, 600)) children(n).push_back(std::move(name));
  for (Json part : {facing, marker, legendNode}) children(n).push_back(std::move(part));
  return n;
}

// A template of its own: the game shows a copy while the scene that holds it is still being made.
Json loadingScreen(std::map<std::string, Json>& files) {
  // Files the real screen as a template and returns only a node that points to it. That node keeps
  // the same name, because the world's components look for it at ./LoadingScreen.
  Json n = node("LoadingScreen");
  // The order of 10 is above the map screen's 5, so loading covers an open map.
  components(n).push_back({{"type", "Canvas"}, {"sortOrder", 10}, {"scaleMode", "ScaleWithScreenSize"}});
  components(n).push_back({{"type", "LoadingScreen"}, {"progressBar", "./Bar"}, {"progressText", "./Label"}});
  Json backdrop = node("Backdrop");
  // Anchors from corner to corner with no size of their own make the backdrop as large as its
  // parent at any resolution.
  components(backdrop).push_back({{"type", "RectTransform"},
                                   {"anchorMin", Json::array({0, 0})},
                                   {"anchorMax", Json::array({1, 1})},
                                   {"anchoredPosition", Json::array({0, 0})},
                                   {"sizeDelta", Json::array({0, 0})}});
  components(backdrop).push_back({{"type", "Image"}, {"color", Json::array({0.05, 0.06, 0.08, 1})}});
  Json label = node("Label");
  components(label).push_back(rect({0.5, 0.5}, {0, 30}, {400, 30}));
  components(label).push_back({{"type", "Text"}, {"text", "Loading 0%"}, {"fontSize", 24}, {"alignment", "MiddleCenter"}});
  Json bar = node("Bar");
  components(bar).push_back(rect({0.5, 0.5}, {0, -10}, {400, 16}));
  components(bar).push_back({{"type", "StatBar"}, {"maxValue", 1}, {"value", 0}});
  children(n) = Json::array({backdrop, label, bar});
  files["Templates/UI/LoadingScreen"] = {{"object", n}};
  Json copy = node("LoadingScreen");
  copy["template"] = "Templates/UI/LoadingScreen";
  return copy;
}

}  // namespace

// Adds the shared assets first, then plans, then builds the scene and files it last. The assets go
// into one map by key, so two builders using the same key would leave only the later entry.
std::map<std::string, Json> generateWorld(const Options& options) {
  std::map<std::string, Json> files;
  Layout layout(options.seed);
  Rng rng(options.seed * 0x51ED27ull + 5);
  addMaterials(files);
  addSounds(files);
  addTemplates(files);
  addZoneTables(files);
  addFurnitureMaterials(files);
  addRoomLootTables(files);

  std::vector<BuildingPlan> town = planTowns();
  // The places join the towns' list before anything reads it, since the grass, the rocks and the
  // buildings all go by the whole list.
  for (BuildingPlan& b : planPlaces()) town.push_back(std::move(b));
  std::vector<std::string> spawnPaths;
  // Has to run before the SpawnHandler component is written, which takes a copy of the paths
  // collected here.
  Json spawns = spawnPointsNode(layout, spawnPaths);
  std::vector<Placed> trees;
  // Made ahead of its turn in the scene: it fills the list the ambience regions need, and its
  // draws come before those of the rocks.
  Json treeNode = treesNode(layout, rng, trees);

  Json world = node("World");
  components(world).push_back({{"type", "SaveLoadManager"}, {"effectMng", "./Managers"}, {"loadingScreen", "./LoadingScreen"}});
  components(world).push_back({{"type", "SpawnHandler"},
                               {"mapSpawnPoints", spawnPaths},
                               {"playerTemplate", "Templates/Player/Player"},
                               {"loadingScreen", "./LoadingScreen"}});
  Json managers = node("Managers");
  components(managers).push_back(
      {{"type", "effectManager"}, {"ppVolume", "./PostProcessing"}, {"terrain", "./Terrain"}, {"gfxTierPrefName", "gfxTier"}});
  components(managers).push_back({{"type", "EnvoirnmentController"},
                                  {"sun", "./Sun"},
                                  {"sunLight", "./Sun"},
                                  {"timeSpeed", 1},
                                  {"lerpCoefficient", 0.5},
                                  {"nightAmbientColor", Json::array({0.09, 0.1, 0.16, 1})},
                                  {"dayAmbientColor", Json::array({0.45, 0.47, 0.52, 1})},
                                  {"daySkyColor", Json::array({0.42, 0.6, 0.92, 1})},
                                  {"nightSkyColor", Json::array({0.03, 0.04, 0.09, 1})},
                                  {"dayLightIntensity", 1},
                                  {"nightLightIntensity", 0},
                                  {"startRotation", 90},
                                  {"birdFlock", "./BirdFlock"},
                                  {"birdInterval", 45},
                                  {"birdDistance", vec(0, 18, 30)},
                                  {"fireflies", "./Fireflies"},
                                  {"fireflyInterval", 25},
                                  {"ambientSoundPlayer", "./Managers/Ambience"},
                                  {"defaultAmbientDay", "World/Sounds/DefaultDay"},
                                  {"defaultAmbientNight", "World/Sounds/DefaultNight"},
                                  {"regionsParent", "./AmbienceRegions"},
                                  {"regionCheckInterval", 1},
                                  {"_spawnHandler", "."},
                                  {"waterTransform", "./Water"}});
  components(managers).push_back(component("BuildControlScript"));
  components(managers).push_back({{"type", "RegionManager"},
                                    {"roads", Json::array({"./Roads"})},
                                    {"trees", Json::array({"./Trees", "./Rocks"})},
                                    {"buildings", Json::array({"./Buildings", "./Fences", "./Places"})},
                                    {"lootzones", Json::array()},
                                    {"zombieSpawns", Json::array({"./ZombieSpawnZones"})},
                                    {"vehicleSpawns", Json::array({"./VehicleSpawns"})},
                                    {"playerRadius", 96},
                                    {"regionCheckInterval", 1},
                                    {"gridSize", Json::array({Layout::size / regionSize, Layout::size / regionSize})},
                                    {"gridMin", Json::array({-Layout::half, -Layout::half})},
                                    {"gridMax", Json::array({Layout::half, Layout::half})},
                                    {"yPos", layout.townHeight()}});
  Json ambience = node("Ambience");
  components(ambience).push_back({{"type", "AudioSource"}, {"loop", true}, {"volume", 0.6}});
  children(managers).push_back(std::move(ambience));

  Json sun = node("Sun");
  sun["rotation"] = vec(50, -130, 0);
  Json light = component("Light");
  light["lightType"] = "Directional";
  light["color"] = Json::array({1, 0.96, 0.88, 1});
  light["intensity"] = 1;
  components(sun).push_back(std::move(light));

  // one sheet of water at one level: the ground dips below it only in the lakes and the river
  Json lake = node("Water");
  lake["layer"] = "Water";
  lake["position"] = vec(0, Layout::waterLevel, 0);
  // The plane primitive measures 10 units on a side, so a tenth of the world's size stretches it
  // over the whole world.
  lake["scale"] = vec(Layout::size / 10, 1, Layout::size / 10);
  components(lake).push_back({{"type", "MeshFilter"}, {"primitive", "Plane"}});
  components(lake).push_back({{"type", "MeshRenderer"}, {"materials", Json::array({"World/Materials/Water"})}});
  components(lake).push_back({{"type", "WaterSurface"}, {"underwaterColor", Json::array({0.08, 0.27, 0.32, 1})}, {"visibility", 16}});

  Json post = node("PostProcessing");
  components(post).push_back(component("PostProcessVolume"));

  Json buildings = node("Buildings"), fences = node("Fences");
  for (const BuildingPlan& b : town) {
    // A building stands level at the height of the ground under its centre, whatever the ground
    // does under its corners.
    children(buildings).push_back(buildingNode(b, layout.groundAt(b.centre.x, b.centre.z)));
    if (b.kind == "House") children(fences).push_back(fenceNode(b, layout));
  }

  Json& parts = children(world);
  parts.push_back(std::move(managers));
  parts.push_back(std::move(sun));
  parts.push_back(terrainNode(layout, town));
  parts.push_back(std::move(lake));
  parts.push_back(std::move(post));
  parts.push_back(roadsNode(layout));
  parts.push_back(std::move(buildings));
  parts.push_back(std::move(fences));
  parts.push_back(placeProps(layout));
  parts.push_back(std::move(treeNode));
  // Continues with the generator where the trees left it, so moving this call before treesNode
  // would change both.
  parts.push_back(rocksNode(layout, rng, town));
  parts.push_back(std::move(spawns));
  parts.push_back(ambienceRegions(layout, trees));
  parts.push_back(effect("BirdFlock", {0.1, 0.1, 0.12, 1}, {0.1, 0.1, 0.12, 0}, 0.5, 6, 12, 5, 40));
  parts.push_back(effect("Fireflies", {0.85, 1, 0.35, 1}, {0.6, 0.9, 0.2, 0}, 0.12, 0.4, 10, 4, 80));
  parts.push_back(itemGenerators(layout, town));
  parts.push_back(zombieZones(layout));
  parts.push_back(vehicleSpawns(layout));
  parts.push_back(mapScreen());
  parts.push_back(loadingScreen(files));
  // Comes after every part is in place, so that the overlay has the complete scene to work on, and
  // before the scene is filed, since the file receives a copy and later changes to `world` would
  // not reach it.
  applyOverlay(world, options.sceneOverlay);
  files["Scenes/Game"] = {{"objects", Json::array({world})}};
  return files;
}

}  // namespace worldgen
