#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/application.h"
#include "game/persistence/serialization_manager.h"
#include "support/picture.h"
#include "support/process.h"
#include "support/temp_dir.h"

// Building as a player sees it, in a window on a virtual display: a small base and the storage screen.
// The pictures stay in the build folder (screenshots/building/) for a person to look at.

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

std::shared_ptr<itemData> itemRecord(const std::string& type, const std::string& title) {
  auto r = std::make_shared<itemData>();
  r->type = type;
  r->title = title;
  r->id = title + "-1";
  return r;
}

// Open, level ground west of the town: the generated world's terrain stands flat at this height around it.
constexpr Vec3 yard{-25, 23, 12};

// A structure's record, `position` from the yard's middle on the ground.
template <class D = StructureData>
std::shared_ptr<D> built(const std::string& title, Vec3 position, float yaw, int health = 500) {
  auto s = std::make_shared<D>();
  s->buildItem = itemRecord("BuildItem", title);
  s->position = yard + position;
  s->rotation = {0, yaw, 0};
  s->health = health;
  return s;
}

class BuildingScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): no display to draw on";
    fs::create_directories(shots);
    engine::Application::setPersistentDataPath(dir.path);
    world = std::make_shared<SaveData>();
    world->saveName = "Homestead";
    world->playerPosition = yard + Vec3{-2.5f, 1, -7.5f};
    world->inventoryItems.emplace();
    world->hotbarItems.emplace(2);
    world->equipment.emplace(5);
    world->builtStructures.emplace();
  }

  // A foundation walled on three sides, a doorway with its door towards the player, and a roof.
  void smallBase() {
    auto& list = *world->builtStructures;
    list.push_back(built("Foundation", {0, 0, 0}, 0, 800));
    list.push_back(built("Wall", {0, 0.4f, 1.5f}, 0));
    list.push_back(built("Wall", {1.5f, 0.4f, 0}, 90));
    list.push_back(built("Wall", {-1.5f, 0.4f, 0}, 270));
    list.push_back(built("Doorway", {0, 0.4f, -1.5f}, 180));
    list.push_back(built("Door", {0, 0.4f, -1.5f}, 180, 300));
    list.push_back(built("Roof", {0, 3.4f, 1.5f}, 0, 400));
  }

  Picture shoot(int frames, const std::string& name, const std::string& script = {}) {
    EXPECT_TRUE(SerializationManager::save(world->saveName, *world));
    fs::path shot = shots / (name + ".png");
    fs::remove(shot);  // a picture from an earlier run must not pass for this one
    std::string command = std::string(ASHGROVE_EXE) + " --world Homestead --frame-time 0.0166667 --frames " +
                          std::to_string(frames) + " --screenshot " + shot.string() + " --data-dir " + dir.path;
    if (!script.empty()) {
      fs::path file = fs::path(dir.path) / (name + ".txt");
      std::ofstream(file) << script;
      command += " --input-script " + file.string();
    }
    Outcome out = run(underXvfb(command));
    EXPECT_EQ(out.exitCode, 0) << out.output;
    return Picture(shot);
  }

  TempDir dir;
  fs::path shots = fs::path(ASHGROVE_BINARY_DIR) / "screenshots" / "building";
  std::shared_ptr<SaveData> world;
};

TEST_F(BuildingScreenshot, ASmallBase) {
  smallBase();
  Picture pic = shoot(200, "base");
  ASSERT_TRUE(pic.loaded());
  Pixel door = pic.at(855, 450), wall = pic.at(740, 420), foundation = pic.at(850, 482), roof = pic.at(850, 196);
  EXPECT_GT(wall.r, wall.g) << "wooden wall " << wall;
  EXPECT_GT(wall.r, wall.b + 25) << "wooden wall " << wall;
  EXPECT_LT(door.r, wall.r - 10) << "door darker than the wall " << door;
  EXPECT_GT(door.r, door.b) << "door " << door;
  EXPECT_LT(std::abs(foundation.r - foundation.b), 20) << "stone foundation " << foundation;
  EXPECT_LT(std::abs(foundation.g - foundation.b), 20) << "stone foundation, not grass " << foundation;
  EXPECT_GT(foundation.r + foundation.g + foundation.b, 120) << "stone foundation " << foundation;
  EXPECT_LT(roof.r + roof.g + roof.b, 200) << "roof " << roof;
}


std::string pressF(int frame) { return std::to_string(frame) + " press F\n" + std::to_string(frame + 2) + " release F\n"; }

TEST_F(BuildingScreenshot, TheStorageScreenShowsTheBackpackLeftAndTheBoxRight) {
  auto box = built<StorageStructureData>("Storage Box", {0, 1.2f, -5.5f}, 180, 200);
  box->storedItems.emplace();
  box->storedItems->push_back(itemRecord("ConsumableItem", "Bandage"));
  world->builtStructures->push_back(box);
  world->inventoryItems->push_back(itemRecord("ConsumableItem", "Canned Beans"));
  world->playerPosition = yard + Vec3{0, 1, -7.5f};
  // The box hangs at eye height, so the straight-ahead interaction ray meets it.
  Picture pic = shoot(250, "storage", pressF(225));
  ASSERT_TRUE(pic.loaded());
  Pixel close = pic.at(640, 80), beans = pic.at(78, 168), bandage = pic.at(718, 168), moveAll = pic.at(205, 628);
  EXPECT_GT(close.r, 130) << "close button " << close;
  EXPECT_LT(close.g, 90) << "close button " << close;
  EXPECT_GT(beans.r, 170) << "beans icon in the backpack panel " << beans;
  EXPECT_LT(beans.b, 110) << "beans icon in the backpack panel " << beans;
  EXPECT_GT(bandage.r + bandage.g + bandage.b, 600) << "bandage icon in the box panel " << bandage;
  EXPECT_GT(moveAll.g, moveAll.r + 30) << "move-all button " << moveAll;
}

}  // namespace
