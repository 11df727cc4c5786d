/*
 * Runs the built game as a child process and judges it from outside, by its exit code, its
 * captured output and the JSON report it writes. A test hands over an input script and a frame
 * count, then parses the report once the process has ended. Script lines start with the frame of
 * their event, so the expected state depends on those numbers and the total count together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/process.h"
#include "support/temp_dir.h"

// The game as a script plays it: headless, driven by an input script, read back through --report.

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

class HeadlessRun : public ::testing::Test {
 protected:
  // The temporary stream closes at the end of its statement, so the script is completely written
  // before the game starts. Calls within one test share the data directory and the report path, so
  // read what is needed from one run before starting the next.
  Outcome play(const std::string& script, int frames) {
    std::ofstream(input) << script;
    return run(std::string(ASHGROVE_EXE) + " --headless --world Walk --frames " + std::to_string(frames) +
               " --data-dir " + dir.path + " --input-script " + input.string() + " --report " + report.string());
  }
  // Parses the file anew on each call, so play() must have run first; parse throws if the report
  // is absent or malformed.
  nlohmann::json state() { return nlohmann::json::parse(std::ifstream(report)); }

  // Declared ahead of the paths because members initialise in declaration order and both are built
  // from dir.path.
  TempDir dir;
  fs::path input = fs::path(dir.path) / "input.txt", report = fs::path(dir.path) / "state.json";
};

TEST_F(HeadlessRun, WalkTurnAndCrouchAsTheScriptSays) {
  // W is down for 180 frames, 3 seconds at 60 a second. The run goes on 19 frames past the release
  // of C, so the crouch has to outlast the key.
  Outcome o = play("# the world is loaded by frame 245\n"
                   "245 press W\n425 release W\n"
                   "435 look 100 0\n"
                   "445 press C\n446 release C\n",
                   465);
  ASSERT_EQ(o.exitCode, 0) << o.output;
  nlohmann::json s = state();
  EXPECT_EQ(s["scene"], "Game");
  EXPECT_EQ(s["world"], "Walk");
  EXPECT_EQ(s["frames"], 465);
  const nlohmann::json& p = s["player"];
  ASSERT_TRUE(p.is_object()) << s.dump();
  EXPECT_TRUE(p["alive"].get<bool>());
  EXPECT_TRUE(p["crouching"].get<bool>());
  EXPECT_GT(p["yaw"].get<float>(), 20);
  float x = p["position"][0], z = p["position"][2];
  EXPECT_GT(std::hypot(x, z), 10) << p.dump();  // about 11 m from a spawn point 2 m from the centre
  EXPECT_EQ(p["hotbar"], nlohmann::json::array({nullptr, nullptr}));
  EXPECT_EQ(p["equipped"], nullptr);
  EXPECT_FALSE(p["driving"].get<bool>());
  // The world around the player.
  EXPECT_EQ(s["regions"]["total"], 1024) << s["regions"].dump();
  EXPECT_GT(s["regions"]["awake"].get<int>(), 0);
  EXPECT_LT(s["regions"]["awake"].get<int>(), 1024) << "far regions sleep";
  EXPECT_LE(s["zombies"]["awake"].get<int>(), s["zombies"]["total"].get<int>());
  EXPECT_EQ(s["zombies"]["killed"], 0);
  EXPECT_GT(s["zombies"]["awake"].get<int>(), 0) << "the town's zombies, a walk away";
  for (const char* kind : {"Zombie", "Runner", "Brute", "Soldier"})
    EXPECT_GT(s["zombies"]["kinds"].value(kind, 0), 0) << kind << " among " << s["zombies"]["kinds"].dump();
  const nlohmann::json& nearest = s["zombies"]["nearest"];
  ASSERT_TRUE(nearest.is_object()) << s["zombies"].dump();
  float dx = nearest["position"][0].get<float>() - x, dz = nearest["position"][2].get<float>() - z;
  // The reported distance may include height, which can only lengthen it: 30 m along the ground
  // and 4 m up give about 30.3. The 0.01 absorbs rounding.
  EXPECT_GE(nearest["distance"].get<float>(), std::hypot(dx, dz) - 0.01f);
  EXPECT_LT(nearest["distance"].get<float>(), 150);
  EXPECT_EQ(s["structures"], 0);
  EXPECT_GT(s["vehicles"].get<int>(), 0) << "cars by the roads";
  EXPECT_EQ(s["rendering"]["frames"], 100);
  // The loading: the 2-second warm-up at 60 frames a second, the spawn's frames, and the frame that hid the screen.
  const nlohmann::json& loading = s["loading"];
  ASSERT_TRUE(loading.is_object()) << s.dump();
  EXPECT_GT(loading["frames"].get<int>(), 120) << loading.dump();
  EXPECT_LT(loading["frames"].get<int>(), 200) << "over before the walk";
  EXPECT_GE(loading["longest_frame"].get<int>(), 1);
  EXPECT_LE(loading["longest_frame"].get<int>(), loading["frames"].get<int>());
  // No average exceeds the maximum, so the longest frame times the count must reach the total: 130
  // frames of at most 20 ms cannot add up to more than 2.6 s.
  EXPECT_GE(loading["longest_ms"].get<double>() * loading["frames"].get<int>(), loading["seconds"].get<double>() * 1000);
  EXPECT_LE(loading["slow_frames"].get<int>(), loading["frames"].get<int>());
}

// A keyboard sends a key and its letter: typed into the console, neither walks nor crouches the player.
TEST_F(HeadlessRun, KeysTypedIntoTheConsoleNeverReachPlay) {
  // A control run that opens the console at the same frame but types nothing. It lasts the same
  // 420 frames, so its end position is a fair baseline for the run with typing.
  ASSERT_EQ(play("200 press BackQuote\n201 release BackQuote\n", 420).exitCode, 0);
  nlohmann::json still = state()["player"]["position"];
  Outcome o = play("200 press BackQuote\n201 release BackQuote\n"
                   "210 press C\n210 type c\n211 release C\n"
                   "220 press W\n220 type www\n380 release W\n"
                   "390 press Return\n391 release Return\n",
                   420);
  ASSERT_EQ(o.exitCode, 0) << o.output;
  nlohmann::json s = state();
  const nlohmann::json& p = s["player"];
  ASSERT_TRUE(p.is_object()) << s.dump();
  EXPECT_FALSE(p["crouching"].get<bool>());
  float dx = p["position"][0].get<float>() - still[0].get<float>(), dz = p["position"][2].get<float>() - still[2].get<float>();
  EXPECT_LT(std::hypot(dx, dz), 0.1f) << "walked from " << still.dump() << " to " << p["position"].dump();
  EXPECT_NE(o.output.find("cwww"), std::string::npos) << "the console ran what was typed";
}

TEST_F(HeadlessRun, ABadScriptLineStopsBeforeTheFirstFrameNamingTheFileAndLine) {
  Outcome o = play("10 press W\n20 press Hyper\n", 30);
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_NE(o.output.find(input.string()), std::string::npos) << o.output;
  EXPECT_NE(o.output.find("line 2"), std::string::npos) << o.output;
  EXPECT_NE(o.output.find("unknown key \"Hyper\""), std::string::npos) << o.output;
  EXPECT_FALSE(fs::exists(report));
}

}  // namespace
