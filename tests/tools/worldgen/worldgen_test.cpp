#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/process.h"
#include "support/temp_dir.h"

// The default world is the generator's output for seed 1, committed under data/.

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

testing_support::Outcome generate(const std::string& dir, const std::string& extra = "") {
  return testing_support::run(std::string(WORLDGEN_EXE) + " --out " + dir + " " + extra);
}

TEST(Worldgen, SeedOneGivesTheCommittedWorldByteForByte) {
  TempDir first, second;
  ASSERT_EQ(generate(first.path, "--seed 1").exitCode, 0);
  ASSERT_EQ(generate(second.path).exitCode, 0);
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(first.path)) {
    if (!entry.is_regular_file()) continue;
    fs::path relative = fs::relative(entry.path(), first.path);
    std::string bytes = readAll(entry.path());
    EXPECT_EQ(bytes, readAll(fs::path(second.path) / relative)) << relative << " differs between two runs";
    EXPECT_TRUE(bytes == readAll(fs::path(ASHGROVE_SOURCE_DIR) / "data" / relative))
        << relative << " is not what data/ holds: run worldgen --out data and commit";
    ++files;
  }
  EXPECT_GT(files, 30);

  TempDir other;
  ASSERT_EQ(generate(other.path, "--seed 2").exitCode, 0);
  EXPECT_NE(readAll(fs::path(other.path) / "Scenes/Game.json"), readAll(fs::path(first.path) / "Scenes/Game.json"));
}

TEST(Worldgen, BadArgumentsGetTheUsage) {
  for (const char* args : {"", "--seed x --out /tmp/none", "--colour red"}) {
    testing_support::Outcome o = testing_support::run(std::string(WORLDGEN_EXE) + " " + args);
    EXPECT_EQ(o.exitCode, 2) << args;
    EXPECT_NE(o.output.find("worldgen"), std::string::npos) << o.output;
  }
}

// Every table of the zones names items the catalogue has; every zone names a table that exists.
TEST(Worldgen, ZoneTablesResolveAgainstTheCatalogue) {
  TempDir dir;
  ASSERT_EQ(generate(dir.path).exitCode, 0);
  auto exists = [&](const std::string& path) {
    return fs::exists(fs::path(ASHGROVE_SOURCE_DIR) / "data" / (path + ".json")) ||
           fs::exists(fs::path(dir.path) / (path + ".json"));
  };
  int tables = 0;
  for (const char* folder : {"World/LootZones", "World/ZombieZones"})
    for (const auto& entry : fs::directory_iterator(fs::path(dir.path) / folder)) {
      nlohmann::json table = nlohmann::json::parse(readAll(entry.path()));
      for (const auto& [field, value] : table.items()) {
        std::vector<nlohmann::json> refs;
        if (value.is_array()) refs.assign(value.begin(), value.end());
        else if (value.is_string() && field != "type") refs.push_back(value);
        for (const auto& ref : refs) EXPECT_TRUE(exists(ref.get<std::string>())) << entry.path() << " " << field << " " << ref;
      }
      ++tables;
    }
  EXPECT_GE(tables, 8);

  nlohmann::json scene = nlohmann::json::parse(readAll(fs::path(dir.path) / "Scenes/Game.json"));
  std::set<std::string> kinds;
  int zones = 0;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
    for (const auto& c : node.value("components", nlohmann::json::array())) {
      if (c["type"] == "LootZoneScript") {
        EXPECT_EQ(node["tag"], "lootzone");
        EXPECT_TRUE(exists(c["zoneType"])) << c["zoneType"];
        kinds.insert(c["zoneType"].get<std::string>());
        ++zones;
      }
      if (c["type"] == "ZombieSpawnZoneScritp") {
        EXPECT_EQ(node["tag"], "zombiezone");
        EXPECT_TRUE(exists(c["zombieZone"])) << c["zombieZone"];
        ++zones;
      }
    }
    for (const auto& child : node.value("children", nlohmann::json::array())) walk(child);
  };
  walk(scene["objects"][0]);
  EXPECT_GE(zones, 30);
  EXPECT_GE(kinds.size(), 12u) << "each kind of room draws from its own table, and so does the camp";
}

// What a room holds fits it: the common part of each room's table, where most of its loot comes from,
// is of the room's sort of thing.
TEST(Worldgen, ARoomsCommonLootFitsTheRoom) {
  TempDir dir;
  ASSERT_EQ(generate(dir.path).exitCode, 0);
  const fs::path data = fs::path(ASHGROVE_SOURCE_DIR) / "data";
  using Sort = std::set<std::string>;
  const Sort food{"ConsumableItem:food", "ConsumableItem:water", "ConsumableItem:foodNwater"},
      medicine{"ConsumableItem:health", "ConsumableItem:infection", "ConsumableItem:healthNinfection"},
      clothing{"ClothingItem", "HatItemScript", "BackpackItem", "VestItem"},
      tools{"Item", "WeaponItem", "BlowtorchScript", "FunctionalWeaponItem"}, guns{"FirearmItem", "MagazineItem"};
  const std::vector<std::pair<const char*, Sort>> rooms{
      {"Kitchen", food},    {"ShopFloor", food}, {"Kiosk", food},     {"Bathroom", medicine}, {"Ward", medicine},
      {"Pharmacy", medicine}, {"Bedroom", clothing}, {"Garage", tools}, {"Storeroom", tools},  {"Barn", tools},
      {"Office", guns},     {"Armoury", guns},   {"MilitaryArmoury", guns}};
  for (const auto& [room, fits] : rooms) {
    nlohmann::json table = nlohmann::json::parse(readAll(fs::path(dir.path) / "World/LootZones" / (std::string(room) + ".json")));
    ASSERT_FALSE(table["commonloot"].empty()) << room;
    for (const auto& ref : table["commonloot"]) {
      nlohmann::json item = nlohmann::json::parse(readAll(data / (ref.get<std::string>() + ".json")));
      std::string sort = item["type"].get<std::string>();
      if (sort == "ConsumableItem") sort += ":" + item["itemType"].get<std::string>();
      EXPECT_TRUE(fits.count(sort)) << room << " holds " << ref << ", a " << sort;
    }
  }
}

// Everything a player can find or meet is reached from a table of the world: each item from a loot table
// of its zones, a dress list of its zombies or a crafting recipe, each kind of zombie from a zombie zone,
// each vehicle from a spawn point's table. Hidden items (the guns' default sights) are left out.
TEST(Worldgen, EveryItemZombieKindAndVehicleIsReachedFromATable) {
  TempDir dir;
  ASSERT_EQ(generate(dir.path).exitCode, 0);
  const fs::path data = fs::path(ASHGROVE_SOURCE_DIR) / "data";
  auto load = [&](const std::string& path) {
    fs::path generated = fs::path(dir.path) / (path + ".json");
    return nlohmann::json::parse(readAll(fs::exists(generated) ? generated : data / (path + ".json")));
  };
  std::set<std::string> reached;
  auto reach = [&](const nlohmann::json& refs) {
    if (refs.is_string()) reached.insert(refs.get<std::string>());
    for (const auto& r : refs.is_array() ? refs : nlohmann::json::array()) reached.insert(r.get<std::string>());
  };
  auto lootTable = [&](const std::string& path) {
    nlohmann::json t = load(path);
    for (const char* list : {"commonloot", "uncommonLoot", "rareLoot"}) reach(t[list]);
  };
  nlohmann::json scene = nlohmann::json::parse(readAll(fs::path(dir.path) / "Scenes/Game.json"));
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
    for (const auto& c : node.value("components", nlohmann::json::array())) {
      if (c["type"] == "LootZoneScript") lootTable(c["zoneType"]);
      if (c["type"] == "ZombieSpawnZoneScritp") {
        reach(c["zombieTemplate"]);
        nlohmann::json t = load(c["zombieZone"]);
        lootTable(t["lootDropType"]);
        for (const char* list : {"pants", "tops", "vest", "hats", "zombieKinds"})
          if (t.contains(list) && !t[list].is_null()) reach(t[list]);
      }
      if (c["type"] == "vehicleSpawnPoint") {
        nlohmann::json t = load(c["zoneType"]);
        for (const char* list : {"commonVehicles", "uncommonVehicles", "rareVehicles"}) reach(t[list]);
      }
    }
    for (const auto& child : node.value("children", nlohmann::json::array())) walk(child);
  };
  walk(scene["objects"][0]);
  for (const char* folder : {"CraftingRecipes/Items", "CraftingRecipes/Structures"})
    for (const auto& entry : fs::directory_iterator(data / folder)) reach(nlohmann::json::parse(readAll(entry.path()))["resultItem"]);

  auto everyIn = [&](const char* folder, const std::function<bool(const nlohmann::json&)>& counts) {
    int found = 0;
    for (const auto& entry : fs::directory_iterator(data / folder)) {
      if (entry.path().extension() != ".json") continue;
      if (!counts(nlohmann::json::parse(readAll(entry.path())))) continue;
      std::string path = std::string(folder) + "/" + entry.path().stem().string();
      EXPECT_TRUE(reached.count(path)) << path << " is in no table of the world";
      ++found;
    }
    return found;
  };
  EXPECT_GE(everyIn("Items", [](const nlohmann::json& item) { return !item.value("hidden", false); }), 75);
  EXPECT_EQ(everyIn("Templates/Zombies", [](const nlohmann::json& t) { return t["object"].value("tag", "") == "Zombie" ||
                                                                             t["object"].contains("template"); }),
            4)
      << "walker, runner, brute and soldier";
  EXPECT_GE(everyIn("Vehicles", [](const nlohmann::json&) { return true; }), 5);
}

// The default world as the generator writes it, with the ground read as the terrain reads it.
class World : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    ASSERT_EQ(generate(dir_->path).exitCode, 0);
    scene_ = new nlohmann::json(nlohmann::json::parse(readAll(fs::path(dir_->path) / "Scenes/Game.json"))["objects"][0]);
  }
  static void TearDownTestSuite() {
    delete scene_;
    delete dir_;
  }
  static const nlohmann::json& part(const std::string& name) {
    for (const auto& child : (*scene_)["children"])
      if (child["name"] == name) return child;
    throw std::runtime_error("the world has no " + name);
  }
  static const nlohmann::json& component(const nlohmann::json& node, const std::string& type) {
    for (const auto& c : node["components"])
      if (c["type"] == type) return c;
    throw std::runtime_error(node["name"].get<std::string>() + " has no " + type);
  }
  struct Ground {
    int samples;
    double spacing, cornerX, cornerZ;
    std::vector<double> heights;
    double at(double x, double z) const {
      double u = std::clamp((x - cornerX) / spacing, 0.0, samples - 1.001), v = std::clamp((z - cornerZ) / spacing, 0.0, samples - 1.001);
      int i = static_cast<int>(u), j = static_cast<int>(v);
      auto h = [&](int a, int b) { return heights[static_cast<std::size_t>(b * samples + a)]; };
      double fx = u - i, fz = v - j, a = h(i, j) + (h(i + 1, j) - h(i, j)) * fx, b = h(i, j + 1) + (h(i + 1, j + 1) - h(i, j + 1)) * fx;
      return a + (b - a) * fz;
    }
  };
  static Ground ground() {
    const nlohmann::json& terrain = part("Terrain");
    const nlohmann::json& collider = component(terrain, "TerrainCollider");
    return {collider["samplesX"], collider["spacing"], terrain["position"][0], terrain["position"][2],
            collider["heights"].get<std::vector<double>>()};
  }
  static double waterLevel() { return part("Water")["position"][1]; }
  struct P {
    double x, z;
  };
  static P at(const nlohmann::json& node) { return {node["position"][0], node["position"][2]}; }
  static double distance(P a, P b) { return std::hypot(a.x - b.x, a.z - b.z); }
  static double segmentDistance(P p, P a, P b) {
    double dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0, 1.0) : 0;
    return std::hypot(a.x + dx * t - p.x, a.z + dz * t - p.z);
  }
  // Each road as the line through its segments' middles, bridges left out.
  static std::map<std::string, std::vector<P>> roads() {
    std::map<std::string, std::vector<P>> out;
    for (const auto& road : part("Roads")["children"])
      if (!road["name"].get<std::string>().starts_with("Bridge"))
        for (const auto& segment : road["children"]) out[road["name"]].push_back(at(segment));
    return out;
  }
  // The places by the names the map writes on them, at the place the name stands over.
  static std::map<std::string, P> places() {
    std::map<std::string, P> out;
    const nlohmann::json& map = part("MapScreen");
    for (const auto& child : map["children"]) {
      std::string name = child["name"];
      if (!name.starts_with("Name")) continue;
      const nlohmann::json& text = component(child, "Text");
      EXPECT_EQ("Name" + text["text"].get<std::string>(), name);
      auto p = component(child, "RectTransform")["anchoredPosition"];
      // the map is 600 units for the world, centred 10 below the screen's middle; a name stands above its
      // place, except on the water
      std::string kind = text["text"];
      double above = kind.ends_with("Lake") || kind.ends_with("River") ? 0 : text["fontSize"] >= 18 ? 85 : 48;
      out[text["text"]] = {p[0].get<double>() / 600 * 2048, (p[1].get<double>() + 10) / 600 * 2048 - above};
    }
    return out;
  }
  static std::vector<const nlohmann::json*> buildingsNear(P centre, double radius) {
    std::vector<const nlohmann::json*> out;
    for (const auto& b : part("Buildings")["children"])
      if (distance(at(b), centre) < radius) out.push_back(&b);
    return out;
  }
  static bool hasZone(const std::string& table, P centre, double radius) {
    for (const auto& z : part("ZombieSpawnZones")["children"])
      if (component(z, "ZombieSpawnZoneScritp")["zombieZone"] == "World/ZombieZones/" + table && distance(at(z), centre) < radius) return true;
    return false;
  }

  static TempDir* dir_;
  static nlohmann::json* scene_;
};
TempDir* World::dir_ = nullptr;
nlohmann::json* World::scene_ = nullptr;

// Every place is named on the map and holds what makes it that place: the towns their houses, shops,
// gas station and larger building, the farm its barn and fields, the camp its tents by the water, the
// checkpoint its posts and the soldiers' zone, the radio tower its mast on the highest ground.
TEST_F(World, EveryPlaceIsNamedOnTheMapAndHoldsWhatMakesIt) {
  auto named = places();
  for (const char* place : {"Ashgrove", "Millbrook", "Kingsford", "Hollow Farm", "Lakeside Camp", "Checkpoint", "Radio Tower",
                            "Ash Lake", "Mirror Lake", "Ash River"})
    EXPECT_TRUE(named.count(place)) << place << " is not named on the map";
  ASSERT_EQ(named.size(), 10u);
  auto near = [&](const std::string& place, double reach) { return buildingsNear(named.at(place), reach); };
  struct Town {
    const char* name;
    double reach;
    const char* larger;
  };
  std::map<std::string, std::size_t> sizes;
  for (Town town : {Town{"Ashgrove", 100, "Police"}, Town{"Millbrook", 100, "School"}, Town{"Kingsford", 130, "Police"}}) {
    std::map<std::string, int> kinds;
    for (const nlohmann::json* b : near(town.name, town.reach))
      for (const char* kind : {"House", "Shop", "GasStation", "PoliceStation", "Clinic", "School", "Warehouse"})
        if ((*b)["name"].get<std::string>().starts_with(kind)) ++kinds[kind == std::string("PoliceStation") ? "Police" : kind];
    EXPECT_GE(kinds["House"], 4) << town.name;
    EXPECT_GE(kinds["Shop"], 1) << town.name;
    EXPECT_GE(kinds["GasStation"], 1) << town.name;
    EXPECT_GE(kinds[town.larger], 1) << town.name << " has its " << town.larger;
    sizes[town.name] = near(town.name, town.reach).size();
    EXPECT_TRUE(hasZone("Town", named.at(town.name), town.reach)) << town.name << " has its dead";
  }
  EXPECT_LT(sizes["Millbrook"], sizes["Ashgrove"]);
  EXPECT_GT(sizes["Kingsford"], sizes["Ashgrove"]) << "the largest town";

  auto names = [](const std::vector<const nlohmann::json*>& list) {
    std::set<std::string> out;
    for (const nlohmann::json* b : list) out.insert((*b)["name"]);
    return out;
  };
  EXPECT_TRUE(names(near("Hollow Farm", 100)).count("Barn"));
  EXPECT_TRUE(names(near("Checkpoint", 60)).count("Checkpoint1"));
  EXPECT_TRUE(hasZone("Soldier", named.at("Checkpoint"), 60)) << "the checkpoint's soldiers";
  EXPECT_TRUE(names(near("Radio Tower", 60)).count("RadioHut"));

  const nlohmann::json& props = part("Places");
  auto prop = [&](const std::string& name) -> const nlohmann::json& {
    for (const auto& p : props["children"])
      if (p["name"] == name) return p;
    throw std::runtime_error("no " + name);
  };
  int fields = 0;
  for (const auto& p : prop("Farm")["children"]) fields += p["name"] == "Field";
  EXPECT_EQ(fields, 2);
  // the camp: tents, and the lake's water within a short walk
  Ground g = ground();
  P camp = at(prop("Camp"));
  int tents = 0;
  for (const auto& p : prop("Camp")["children"]) tents += p["name"].get<std::string>().starts_with("Tent");
  EXPECT_GE(tents, 3);
  bool water = false;
  for (double a = 0; a < 360; a += 10)
    for (double r = 10; r < 50; r += 4) water = water || g.at(camp.x + r * std::sin(a), camp.z + r * std::cos(a)) < waterLevel();
  EXPECT_TRUE(water) << "the camp is by a lake";
  // the mast stands on the highest ground of the map
  P mast = at(prop("RadioMast"));
  double highest = *std::max_element(g.heights.begin(), g.heights.end());
  EXPECT_GT(g.at(mast.x, mast.z), highest - 1) << "the radio tower is on the highest hill";
  EXPECT_LT(distance(mast, named.at("Radio Tower")), 80);
}

// The roads make one network that reaches every place; where a road meets the river a bridge carries it
// over the water, and each end of the bridge meets the ground.
TEST_F(World, RoadsJoinEveryPlaceAndABridgeCarriesThemOverTheRiver) {
  auto all = roads();
  ASSERT_GE(all.size(), 7u);
  auto touches = [](const std::vector<P>& a, const std::vector<P>& b) {
    for (P p : a)
      for (std::size_t i = 1; i < b.size(); ++i)
        if (segmentDistance(p, b[i - 1], b[i]) < 14) return true;  // the points are the segments' middles
    return false;
  };
  std::set<std::string> joined{"Road1"}, left;
  for (const auto& [name, line] : all) left.insert(name);
  left.erase("Road1");
  for (bool grew = true; grew;) {
    grew = false;
    for (auto it = left.begin(); it != left.end();) {
      bool meets = std::any_of(joined.begin(), joined.end(), [&](const std::string& j) { return touches(all[*it], all[j]); });
      if (meets) {
        joined.insert(*it);
        it = left.erase(it);
        grew = true;
      } else ++it;
    }
  }
  EXPECT_TRUE(left.empty()) << *left.begin() << " is cut off from the other roads";
  for (const auto& [place, label] : places()) {
    if (place == "Ash Lake" || place == "Mirror Lake" || place == "Ash River") continue;
    double nearest = 1e9;
    for (const auto& [name, line] : all)
      for (P p : line) nearest = std::min(nearest, distance(p, label));
    EXPECT_LT(nearest, 80) << "a road reaches " << place;
  }

  Ground g = ground();
  int bridges = 0;
  for (const auto& bridge : part("Roads")["children"]) {
    if (!bridge["name"].get<std::string>().starts_with("Bridge")) continue;
    ++bridges;
    const nlohmann::json& deck = bridge["children"][0];
    ASSERT_EQ(deck["name"], "Deck");
    double length = deck["scale"][2], yaw = deck["rotation"][1].get<double>() * 3.14159265358979 / 180;
    P centre = at(deck);
    EXPECT_LT(g.at(centre.x, centre.z), waterLevel() - 1) << "the river under the bridge";
    EXPECT_GT(deck["position"][1].get<double>(), waterLevel() + 1.5) << "the deck above the water";
    for (double end : {-0.5, 0.5}) {
      P e{centre.x + std::sin(yaw) * length * end, centre.z + std::cos(yaw) * length * end};
      double top = deck["position"][1].get<double>() + 0.3 - std::tan(deck["rotation"][0].get<double>() * 3.14159265358979 / 180) * length * end;
      EXPECT_NEAR(top, g.at(e.x, e.z), 0.3) << "the deck meets the bank";
    }
  }
  EXPECT_GE(bridges, 1);
}

}  // namespace
