/*
 * Runs the whole game loop inside the test process with headless options, then judges it by its
 * exit status, its error output and the files it leaves. One temporary data folder per test lets a
 * second run find the world saved by the first. Because the runs share a process, global state
 * such as the log echo, the data path and the current record is set or restored by the tests
 * themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ashgrove/game_loop.h"
#include "app/ashgrove/options.h"
#include "engine/app/application.h"
#include "game/persistence/serialization_manager.h"
#include "support/runtime_fixture.h"

namespace {

using testing_support::TempDir;

// The map spawn points of the game scene, as its file places them.
std::vector<Vec3> mapSpawnPoints() {
  std::ifstream file(std::string(ASHGROVE_SOURCE_DIR) + "/data/Scenes/Game.json");
  nlohmann::json scene = nlohmann::json::parse(file);
  std::vector<Vec3> points;
  // Relies on the map being the first top-level object of the scene. If it moves, no points are
  // found and the spawn point test fails.
  for (const auto& node : scene["objects"][0]["children"])
    if (node["name"] == "SpawnPoints")
      for (const auto& point : node["children"]) {
        const auto& p = point["position"];
        points.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
      }
  return points;
}

class WorldOption : public ::testing::Test {
 protected:
  // Keeps log lines out of the stderr that some tests capture. The setting is global, so the
  // destructor turns it back on.
  WorldOption() { engine::Log::setEchoToStderr(false); }
  ~WorldOption() override { engine::Log::setEchoToStderr(true); }

  int play(const std::string& world, int frames = 240) {
    Options o;
    o.headless = true;
    o.frames = frames;
    o.dataDir = dataDir.path;
    o.world = world;
    return runGame(o);
  }
  std::shared_ptr<SaveData> saved(const std::string& world) {
    // Load takes only a world name and finds the file through the global data path, so the path
    // must point at this test's folder first.
    engine::Application::setPersistentDataPath(dataDir.path);
    return SerializationManager::Load(world);
  }

  TempDir dataDir;
};

TEST_F(WorldOption, NewWorldStartsAtAMapSpawnPointAndComesBackWhereThePlayerStood) {
  ASSERT_EQ(play("Fresh"), 0);
  auto first = saved("Fresh");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->saveName, "Fresh");
  bool atSpawnPoint = false;
  // where a spawn point stands, settled onto the ground below it
  for (Vec3 p : mapSpawnPoints()) {
    Vec3 off = first->playerPosition - p;
    // Sideways the match is tight, but height has slack for settling: a player at (10.005, 1.95,
    // 5) matches a point at (10, 2, 5), being 0.005 off across and 0.05 down.
    atSpawnPoint |= std::hypot(off.x, off.z) < 0.01f && std::abs(off.y) < 0.1f;
  }
  EXPECT_TRUE(atSpawnPoint) << first->playerPosition.x << " " << first->playerPosition.z;

  // Wherever the record says the player stood is where the next entry places it.
  first->playerPosition = {7, 0, 9};
  ASSERT_TRUE(SerializationManager::save("Fresh", *first));
  ASSERT_EQ(play("Fresh"), 0);
  auto second = saved("Fresh");
  // Height is left out, as the player settles onto whatever ground lies under x 7, z 9 and need
  // not stay at the recorded 0.
  EXPECT_NEAR(second->playerPosition.x, 7, 1e-4);
  EXPECT_NEAR(second->playerPosition.z, 9, 1e-4);
}

TEST_F(WorldOption, BadNamesAndUnreadableSavesAreRefusedWithoutTouchingAnything) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(play("../outside", 1), 2);
  EXPECT_EQ(play("", 1), 2);
  EXPECT_EQ(play(" ", 1), 2) << "the world list refuses a blank name too";
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot be a world name"), std::string::npos);
  EXPECT_NE(err.find("\" \" cannot be a world name: it may not be empty or only blanks"), std::string::npos) << err;
  std::error_code e;
  // A save folder that was never created sets the error code instead of counting as empty, and
  // that passes as well.
  EXPECT_TRUE(std::filesystem::is_empty(SerializationManager::saveFolder(), e) || e) << "no world was made";

  engine::Application::setPersistentDataPath(dataDir.path);
  // The refused names need not have created the folder, and the stream that writes the broken save
  // would not create it.
  std::filesystem::create_directories(SerializationManager::saveFolder());
  { std::ofstream(SerializationManager::savePath("Broken")) << "not a world"; }
  testing::internal::CaptureStderr();
  EXPECT_EQ(play("Broken", 1), 2);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot be read"), std::string::npos);
  std::ifstream kept(SerializationManager::savePath("Broken"));
  std::stringstream text;
  text << kept.rdbuf();
  EXPECT_EQ(text.str(), "not a world");
}

// Scenes that are not a world are played with an unnamed record, which is never saved.
TEST_F(WorldOption, ScenesThatAreNotAWorldWriteNoSaveAndReportTheirVehicles) {
  for (const char* scene : {"Range", "vehicles"}) {
    // The current record outlives a run, so a named world left by an earlier one could otherwise
    // be taken up, reported and saved here.
    SaveData::setCurrent(std::make_shared<SaveData>());  // as a new process starts
    Options o;
    o.headless = true;
    o.frames = 60;
    o.dataDir = dataDir.path;
    o.scene = scene;
    o.report = dataDir.path + "/state.json";
    ASSERT_EQ(runGame(o), 0) << scene;
    nlohmann::json report = nlohmann::json::parse(std::ifstream(*o.report));
    EXPECT_EQ(report["world"], nullptr) << scene;
    if (std::string(scene) == "vehicles") {
      EXPECT_EQ(report["vehicles"], 5) << "three parked cars and two from spawn points";
    }
    // With an error code, a missing save folder yields an empty loop instead of an exception; a
    // single file found there fails the test.
    std::error_code e;
    for (const auto& file : std::filesystem::directory_iterator(dataDir.path + "/savegame", e))
      ADD_FAILURE() << scene << " wrote " << file.path();
  }
}

}  // namespace
