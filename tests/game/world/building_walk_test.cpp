#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "game/persistence/save_data.h"
#include "game/persistence/serialization_manager.h"
#include "support/process.h"
#include "support/temp_dir.h"

// A player goes into a house with an upper floor the way a player does: headless, driven frame by frame
// by an input script, and read back through the report.

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

constexpr float degrees = 57.2957795f;
constexpr float degreesPerLookUnit = 0.4f;

// A building as the shipped scene lays it: where it stands, which way it faces, and a point of its own
// frame (x across its front, z from the front to the back) in the world.
struct Building {
  std::string name;
  float x = 0, y = 0, z = 0, yaw = 0;
  nlohmann::json node;
  Vec3 toWorld(float lx, float ly, float lz) const {
    float c = std::cos(yaw / degrees), s = std::sin(yaw / degrees);
    return {x + lx * c + lz * s, y + ly, z - lx * s + lz * c};
  }
  const nlohmann::json& child(const std::string& named) const {
    for (const auto& c : node["children"])
      if (c["name"] == named) return c;
    throw std::runtime_error(name + " has no " + named);
  }
};

Building firstWithAnUpperFloor() {
  std::ifstream in(std::string(ASHGROVE_SOURCE_DIR) + "/data/Scenes/Game.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  for (const auto& group : scene["objects"][0]["children"])
    if (group["name"] == "Buildings")
      for (const auto& b : group["children"])
        for (const auto& c : b["children"])
          if (c["name"] == "UpperFloor")
            return {b["name"], b["position"][0], b["position"][1], b["position"][2], b["rotation"][1], b};
  throw std::runtime_error("no building has an upper floor");
}

class BuildingWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEchoToStderr(false);
    engine::Application::setPersistentDataPath(dir.path);
  }
  void TearDown() override { engine::Log::setEchoToStderr(true); }

  TempDir dir;
};

TEST_F(BuildingWalk, InThroughTheFrontDoorAndUpTheStairsToTheUpperFloor) {
  Building house = firstWithAnUpperFloor();
  SCOPED_TRACE(house.name);
  float depth = house.child("Floor")["scale"][2], stairsX = house.child("Step")["position"][0];
  float upperFloor = house.child("UpperFloor")["position"][1].get<float>() + house.child("UpperFloor")["scale"][1].get<float>() / 2;

  // on the doorstep, facing the door
  SaveData record;
  record.saveName = "Stairs";
  record.playerPosition = house.toWorld(0, 0.1f, -depth / 2 - 1.2f);
  record.playerRotation = {0, house.yaw, 0};
  ASSERT_TRUE(SerializationManager::save("Stairs", record));
  // in through the door to just inside it; a turn to the right across the front room to the wall by the
  // stairs; along that wall and up them to the landing; then left, into the room
  auto look = [](float turn) {
    std::ostringstream s;
    s << "look " << turn / degreesPerLookUnit << " 0";
    return s.str();
  };
  std::string script = "97 press W\n109 release W\n"
                       "117 " + look(85) + "\n129 press W\n159 release W\n"
                       "162 " + look(-65) + "\n174 press W\n214 release W\n"
                       "217 " + look(-110) + "\n229 press W\n259 release W\n";
  fs::path input = fs::path(dir.path) / "stairs.txt", report = fs::path(dir.path) / "report.json";
  std::ofstream(input) << script;
  Outcome o = run(std::string(ASHGROVE_EXE) + " --headless --world Stairs --seed 1 --frame-time 0.05 --frames 277 --input-script " +
                  input.string() + " --report " + report.string() + " --data-dir " + dir.path);
  ASSERT_EQ(o.exitCode, 0) << o.output;
  nlohmann::json p = nlohmann::json::parse(std::ifstream(report))["player"];
  ASSERT_TRUE(p.is_object());
  Vec3 at{p["position"][0], p["position"][1], p["position"][2]};
  // back into the building's frame
  float c = std::cos(house.yaw / degrees), s = std::sin(house.yaw / degrees), dx = at.x - house.x, dz = at.z - house.z;
  float lx = dx * c - dz * s, lz = dx * s + dz * c;
  EXPECT_NEAR(at.y - house.y, upperFloor, 0.1f) << "on the upper floor: " << p.dump();
  EXPECT_LT(lx, stairsX - 1) << "off the landing, in the room upstairs: " << p.dump();
  EXPECT_LT(std::abs(lz), depth / 2) << p.dump();
}

}  // namespace
