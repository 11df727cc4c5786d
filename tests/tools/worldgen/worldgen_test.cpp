/*
 * Runs the world generator as a separate process into scratch folders and checks what it wrote,
 * first as raw bytes and then as JSON joined with the item catalogue under data/. Each test makes
 * its own folders, so none relies on another having run. The later tests start from the generated
 * zone tables or from Scenes/Game.json, whose object tree they walk recursively, and follow the
 * references they find to further files. References are paths relative to the data root without
 * ".json", so a lookup has to append the extension.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "support/process.h"
#include "support/temp_dir.h"

// The default world is the generator's output for seed 1, committed under data/.

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// A file that cannot be opened reads as an empty string, so a missing counterpart shows up as a
// byte difference, and as a parse error where JSON is expected. Binary mode keeps line endings as
// they are.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// With `extra` left empty, the choice of seed is the generator's own.
testing_support::Outcome generate(const std::string& dir, const std::string& extra = "") {
  return testing_support::run(std::string(WORLDGEN_EXE) + " --out " + dir + " " + extra);
}

TEST(Worldgen, SeedOneGivesTheCommittedWorldByteForByte) {
  TempDir first, second;
  ASSERT_EQ(generate(first.path, "--seed 1").exitCode, 0);
  // No seed is passed here, so the comparison below also pins the default seed to 1.
  ASSERT_EQ(generate(second.path).exitCode, 0);
  int files = 0;
  // The walk starts from the generated files, so files that only data/ holds do not count against
  // the generator.
  for (const auto& entry : fs::recursive_directory_iterator(first.path)) {
    if (!entry.is_regular_file()) continue;
    fs::path relative = fs::relative(entry.path(), first.path);
    std::string bytes = readAll(entry.path());
    EXPECT_EQ(bytes, readAll(fs::path(second.path) / relative)) << relative << " differs between two runs";
    EXPECT_TRUE(bytes == readAll(fs::path(ASHGROVE_SOURCE_DIR) / "data" / relative))
        << relative << " is not what data/ holds: run worldgen --out data and commit";
    ++files;
  }
  // A run that wrote next to nothing would pass the loop above without comparing much; this floor
  // catches it.
  EXPECT_GT(files, 30);

  TempDir other;
  ASSERT_EQ(generate(other.path, "--seed 2").exitCode, 0);
  // Equal scenes would mean the seed has no effect on the world's layout.
  EXPECT_NE(readAll(fs::path(other.path) / "Scenes/Game.json"), readAll(fs::path(first.path) / "Scenes/Game.json"));
}

TEST(Worldgen, BadArgumentsGetTheUsage) {
  // No arguments at all, a seed that is not a number, and an unknown option. Each has to exit with
  // 2 and name the program in its output.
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
  // A reference may lead to a committed file or to one just generated: "World/LootZones/Kitchen"
  // is found when World/LootZones/Kitchen.json is under either root.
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
        // An array is taken as a list of references and a lone string as one reference, except for
        // "type". Numbers, booleans and nulls are passed over. A new free-text field in a table
        // would therefore be looked up as a path and fail until it is excepted here too.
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
  // A std::function, because the lambda calls itself by name for the children. Nodes without
  // components or children fall back to an empty array, which ends the recursion.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
    for (const auto& c : node.value("components", nlohmann::json::array())) {
      if (c["type"] == "LootZoneScript") {
        // The component and the tag of its object have to agree, here and for the zombie zones.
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
  // Just the tree under the scene's first object is visited, so zones are counted only beneath it.
  walk(scene["objects"][0]);
  EXPECT_GE(zones, 30);
  // `kinds` is a set, so ten kitchens count once here but ten times in `zones`.
  EXPECT_GE(kinds.size(), 12u) << "each kind of room draws from its own table";
}

// What a room holds fits it: the common part of each room's table, where most of its loot comes from,
// is of the room's sort of thing.
TEST(Worldgen, ARoomsCommonLootFitsTheRoom) {
  TempDir dir;
  ASSERT_EQ(generate(dir.path).exitCode, 0);
  const fs::path data = fs::path(ASHGROVE_SOURCE_DIR) / "data";
  using Sort = std::set<std::string>;
  // A sort is the item's "type", with ":" and its "itemType" added for consumables, since food and
  // medicine share one type there.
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
    // An empty list would let the loop below pass without looking at anything. A missing list
    // reads as null, which also counts as empty, so it stops here as well.
    ASSERT_FALSE(table["commonloot"].empty()) << room;
    for (const auto& ref : table["commonloot"]) {
      nlohmann::json item = nlohmann::json::parse(readAll(data / (ref.get<std::string>() + ".json")));
      std::string sort = item["type"].get<std::string>();
      // For example, type "ConsumableItem" with itemType "water" becomes "ConsumableItem:water",
      // which fits a kitchen but not a ward.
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
  // The fresh file wins over the committed one, so the test judges this run's tables and falls
  // back to data/ for the rest.
  auto load = [&](const std::string& path) {
    fs::path generated = fs::path(dir.path) / (path + ".json");
    return nlohmann::json::parse(readAll(fs::exists(generated) ? generated : data / (path + ".json")));
  };
  std::set<std::string> reached;
  // A string adds one path and an array adds each of its elements; anything else, such as the null
  // of a list the table lacks, adds nothing.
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
        // A zombie zone leads on to a second table, the loot its zombies drop, so both have to be
        // loaded.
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

  // Turns each file back into the form the tables use, Items/X.json into "Items/X", and looks it
  // up in `reached`. It returns how many files `counts` accepted, so the callers can also notice a
  // folder that is emptier than expected.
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
  // A template counts by its tag or by a "template" key in its object; files with neither are
  // skipped. The number is exact, so a fifth kind needs it raised.
  EXPECT_EQ(everyIn("Templates/Zombies", [](const nlohmann::json& t) { return t["object"].value("tag", "") == "Zombie" ||
                                                                             t["object"].contains("template"); }),
            4)
      << "walker, runner, brute and soldier";
  EXPECT_GE(everyIn("Vehicles", [](const nlohmann::json&) { return true; }), 5);
}

}  // namespace
