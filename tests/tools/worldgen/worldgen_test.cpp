/*
 * Runs the world generator as a separate process into scratch folders and checks the files it
 * leaves there. The tests cover repeatable output that matches the committed data, the answer to
 * bad arguments, and whether the paths named in tables and in the scene lead to files. Each test
 * generates into folders of its own, so none depends on another having run.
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
// difference from a file with content.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The words go through a shell unquoted: `extra` may hold several arguments, but `dir` must be
// free of spaces and shell characters.
testing_support::Outcome generate(const std::string& dir, const std::string& extra = "") {
  return testing_support::run(std::string(WORLDGEN_EXE) + " --out " + dir + " " + extra);
}

TEST(Worldgen, SeedOneGivesTheCommittedWorldByteForByte) {
  TempDir first, second;
  ASSERT_EQ(generate(first.path, "--seed 1").exitCode, 0);
  // Run without a seed, so equal files also show that the default seed is 1.
  ASSERT_EQ(generate(second.path).exitCode, 0);
  int files = 0;
  // Only generated files are looked up, so data/ may hold others besides.
  for (const auto& entry : fs::recursive_directory_iterator(first.path)) {
    if (!entry.is_regular_file()) continue;
    fs::path relative = fs::relative(entry.path(), first.path);
    std::string bytes = readAll(entry.path());
    EXPECT_EQ(bytes, readAll(fs::path(second.path) / relative)) << relative << " differs between two runs";
    // A bare comparison keeps the contents of both files out of the failure message.
    EXPECT_TRUE(bytes == readAll(fs::path(ASHGROVE_SOURCE_DIR) / "data" / relative))
        << relative << " is not what data/ holds: run worldgen --out data and commit";
    ++files;
  }
  // Without a lower bound, a run that wrote nothing would pass the loop above.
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
  // A reference is a path without its ending: A/B is looked for as A/B.json, in the source tree's
  // data/ or in the fresh output.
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
        // Arrays count as lists of references and strings as single ones; numbers are passed over,
        // and so is "type", which is not taken as a path.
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
  // A std::function, because the lambda has to call itself. Nodes without components or children
  // count as having empty lists.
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
  // Only the first root object is walked, so the zones counted below must lie in its tree.
  walk(scene["objects"][0]);
  EXPECT_GE(zones, 30);
  EXPECT_EQ(kinds.size(), 6u) << "every kind of building has its own table";
}

}  // namespace
