#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

// A walk from one town to the next as a player makes it: the headless game driven by the planned input
// script from Ashgrove's east edge along the road to Kingsford, read back through --report at the start,
// half way and at the end, with the regions waking ahead of the walker and sleeping behind.

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const fs::path script = fs::path(ASHGROVE_SOURCE_DIR) / "tests/game/world/walk_to_kingsford.script";

struct Spot {
  float x, z;
};

// The region under a point: 64 m squares, 32 to a row, from the world's south-west corner.
int regionOf(Spot p) {
  return static_cast<int>(std::floor((p.x + 1024) / 64)) + 32 * static_cast<int>(std::floor((p.z + 1024) / 64));
}

class Walk : public ::testing::Test {
 protected:
  // The state after `frames` frames of the walk, in a new world of its own.
  nlohmann::json after(int frames) {
    TempDir dir;
    fs::path report = fs::path(dir.path) / "state.json";
    Outcome o = run(std::string(ASHGROVE_EXE) + " --headless --seed " + seed + " --frame-time 0.05 --world Walk --frames " +
                    std::to_string(frames) + " --input-script " + script.string() + " --data-dir " + dir.path +
                    " --report " + report.string());
    EXPECT_EQ(o.exitCode, 0) << o.output;
    return nlohmann::json::parse(std::ifstream(report));
  }
  std::string seed = "1";
  static Spot where(const nlohmann::json& s) { return {s["player"]["position"][0], s["player"]["position"][2]}; }
  static bool awake(const nlohmann::json& s, Spot p) {
    const auto& list = s["regions"]["awake_regions"];
    return std::find(list.begin(), list.end(), regionOf(p)) != list.end();
  }
  // The road to Kingsford, as the line through its segments.
  static std::vector<Spot> road() {
    std::ifstream in(fs::path(ASHGROVE_SOURCE_DIR) / "data/Scenes/Game.json");
    nlohmann::json world = nlohmann::json::parse(in)["objects"][0];
    std::vector<Spot> out;
    for (const auto& part : world["children"])
      if (part["name"] == "Roads")
        for (const auto& r : part["children"])
          if (r["name"] == "Road2")
            for (const auto& segment : r["children"]) out.push_back({segment["position"][0], segment["position"][2]});
    return out;
  }
};

TEST_F(Walk, FromAshgroveAlongTheRoadToKingsfordTheRegionsWakeAheadAndSleepBehind) {
  std::ifstream in(script);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::smatch ends, first;
  ASSERT_TRUE(std::regex_search(text, ends, std::regex("ends at frame (\\d+)"))) << "the script says where it ends";
  std::smatch planned;
  ASSERT_TRUE(std::regex_search(text, planned, std::regex("--seed (\\d+)"))) << "the script names its seed";
  seed = planned[1];
  ASSERT_TRUE(std::regex_search(text, first, std::regex("\\n(\\d+) press W"))) << "the script sets off";
  const int start = std::stoi(first[1]), end = std::stoi(ends[1]);

  // the regions are first tested a second after the player arrives: look two seconds into the walk
  nlohmann::json setOff = after(start + 40), half = after((start + end) / 2), arrived = after(end);
  for (const nlohmann::json* s : {&setOff, &half, &arrived}) ASSERT_TRUE((*s)["player"]["alive"].get<bool>()) << s->dump();
  Spot a = where(setOff), b = where(half), c = where(arrived);
  EXPECT_LT(std::hypot(a.x - 40, a.z - 60), 130) << "the walk sets off at the edge of Ashgrove";
  EXPECT_LT(std::hypot(c.x - 640, c.z - 120), 60) << "and ends in Kingsford";
  std::vector<Spot> line = road();
  ASSERT_FALSE(line.empty());
  float off = 1e9f;
  for (Spot p : line) off = std::min(off, std::hypot(p.x - b.x, p.z - b.z));
  EXPECT_LT(off, 14) << "half way the walker is on the road";
  EXPECT_GT(std::hypot(b.x - a.x, b.z - a.z), 150) << "and far from where the walk set off";

  EXPECT_TRUE(awake(setOff, a) && !awake(setOff, b) && !awake(setOff, c)) << "at first only the regions around the start wake";
  EXPECT_TRUE(awake(half, b) && !awake(half, a) && !awake(half, c)) << "half way the start sleeps, the road around wakes";
  EXPECT_TRUE(awake(arrived, c) && !awake(arrived, b) && !awake(arrived, a)) << "in Kingsford the road behind sleeps";
  EXPECT_GT(arrived["zombies"]["awake"].get<int>(), 0) << "Kingsford's dead are awake";
  EXPECT_LT(arrived["regions"]["awake"].get<int>(), 60) << "and the rest of the world sleeps";
}

}  // namespace
