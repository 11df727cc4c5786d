#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "game/persistence/save_data.h"
#include "game/persistence/serialization_manager.h"
#include "support/picture.h"
#include "support/process.h"
#include "support/temp_dir.h"

// The default world in a window on a virtual display, from places and hours a player meets:
// the town at noon, a forest at dusk, the town at night with a flashlight, under the lake, shadows at the
// high tier, the map.

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

class WorldScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no display to draw on";
    engine::Log::setEchoToStderr(false);
    engine::Application::setPersistentDataPath(dir.path);
    // the mesh a test run already baked for this map, when there is one
    fs::path baked = fs::path(ASHGROVE_BINARY_DIR) / "test-cache/navmesh";
    std::error_code ec;
    fs::create_directories(fs::path(dir.path) / "cache/navmesh", ec);
    if (fs::exists(baked)) fs::copy(baked, fs::path(dir.path) / "cache/navmesh", fs::copy_options::overwrite_existing, ec);
    // else bake it once, headless, so no shot is taken while its loading screen still waits for the mesh
    Outcome seeded = run(std::string(ASHGROVE_EXE) + " --headless --world Seed --frames 1 --data-dir " + dir.path);
    ASSERT_EQ(seeded.exitCode, 0) << seeded.output;
  }
  void TearDown() override { engine::Log::setEchoToStderr(true); }

  // A world saved standing at `at`, facing `yaw`, at `hour`, with `inHand` (if any) in the hotbar.
  void save(const std::string& world, Vec3 at, float yaw, float hour, const std::string& inHand = "") {
    SaveData record;
    record.saveName = world;
    record.playerPosition = at;
    record.playerRotation = {0, yaw, 0};
    record.timeOfDay = hour;
    if (!inHand.empty()) {
      record.hotbarItems = ItemList{std::make_shared<itemData>(), nullptr};
      auto& item = (*record.hotbarItems)[0];
      item->type = "FunctionalWeaponItem";
      item->title = inHand;
      item->id = inHand + ".ID:1";
    }
    ASSERT_TRUE(SerializationManager::save(world, record));
  }
  fs::path shoot(const std::string& world, const std::string& script = "") {
    fs::path shot = shots / (world + ".png");
    std::string input;
    if (!script.empty()) {
      fs::path file = fs::path(dir.path) / (world + ".input");
      std::ofstream(file) << script;
      input = " --input-script " + file.string();
    }
    Outcome o = run(underXvfb(std::string(ASHGROVE_EXE) + " --world " + world + " --seed 1 --frame-time 0.05 --frames 60" + input +
                              " --screenshot " + shot.string() + " --data-dir " + dir.path));
    EXPECT_EQ(o.exitCode, 0) << o.output;
    return shot;
  }
  static int brightness(Pixel p) { return p.r + p.g + p.b; }

  TempDir dir;
  // The pictures stay in the build folder for a person to look at.
  fs::path shots = [] {
    fs::path folder = fs::path(ASHGROVE_BINARY_DIR) / "screenshots" / "world";
    fs::create_directories(folder);
    return folder;
  }();
};

TEST_F(WorldScreenshot, TownForestNightLakeAndMap) {
  // noon on the street south of the town, looking north along it into the town, at each tier (the
  // pictures side by side in the README); the spot lies outside the street's zombie zone, so no zombie
  // rises in front of the lens
  for (int tier : {0, 1, 2}) {
    std::ofstream(fs::path(dir.path) / "preferences.json") << R"({"gfxTier": )" << tier << "}";
    std::string world = tier == 0 ? "Noon" : "NoonTier" + std::to_string(tier);
    save(world, {40, 23.05f, -22}, 0, 0);
    Picture pic(shoot(world));
    ASSERT_TRUE(pic.loaded());
    Pixel sky = pic.at(640, 40), road = pic.at(640, 650), grass = pic.at(200, 500), wall = pic.at(1150, 350);
    EXPECT_GT(sky.b, sky.r + 30) << "blue sky " << sky << " at tier " << tier;
    EXPECT_LT(std::abs(road.r - road.b), 20) << "grey road ahead " << road << " at tier " << tier;
    EXPECT_GT(grass.g, grass.r + 30) << "sunlit grass beside it " << grass << " at tier " << tier;
    EXPECT_LT(std::abs(wall.r - wall.b), 25) << "the grey wall of the first building on the right " << wall << " at tier " << tier;
    EXPECT_LT(brightness(wall), brightness(sky) - 100) << "the wall in the shade of its roof " << wall << " at tier " << tier;
  }
  std::filesystem::remove(fs::path(dir.path) / "preferences.json");
  // dusk among the trees west of the town
  save("Dusk", {-136, 20.5f, -76}, 30, 5.6f);
  {
    Picture pic(shoot("Dusk"));
    ASSERT_TRUE(pic.loaded());
    Pixel sky = pic.at(640, 40), ground = pic.at(640, 600);
    EXPECT_GT(sky.b, sky.r + 30) << "sky between the crowns " << sky;
    EXPECT_GT(ground.g, ground.r + 10) << "forest floor " << ground;
    EXPECT_LT(brightness(ground), 250) << "the low sun leaves the floor dim " << ground;
    EXPECT_TRUE(pic.any(0, 300, 640, 420, [](Pixel p) { return p.r > p.b + 15 && p.r > p.g; })) << "brown trunks close by";
  }
  // night in the town: dark, but the shape of the land shows; the flashlight, taken in hand with 1,
  // lights the middle
  save("Night", {40, 23.05f, -22}, 0, 9, "Flashlight");
  {
    Picture pic(shoot("Night", "50 press Alpha1\n51 release Alpha1\n"));
    ASSERT_TRUE(pic.loaded());
    Pixel sky = pic.at(640, 40), ground = pic.at(200, 480);
    EXPECT_LT(brightness(sky), 110) << "a night sky " << sky;
    EXPECT_LT(brightness(ground), 90) << "dark ground " << ground;
    EXPECT_GT(ground.g, ground.b) << "but the grass still shows " << ground;
    Pixel lit = pic.at(640, 600);
    EXPECT_GT(brightness(lit), brightness(ground) + 40) << "the flashlight lights the road ahead " << lit;
    EXPECT_TRUE(pic.any(575, 630, 635, 690, [](Pixel p) { return p.r > p.b + 60; })) << "the flashlight in the hotbar";
  }
  // under the lake, looking up at its surface: diving (C held), or the water would carry the player up
  save("Lake", {-270, 2.5f, -250}, 0, 0);
  {
    Picture pic(shoot("Lake", "1 press C\n"));
    ASSERT_TRUE(pic.loaded());
    Pixel above = pic.at(640, 60), ahead = pic.at(640, 300), bed = pic.at(640, 650);
    EXPECT_GT(above.b, above.r + 40) << "the surface above " << above;
    EXPECT_GT(ahead.g + ahead.b, ahead.r * 3) << "murky water ahead " << ahead;
    EXPECT_LT(brightness(ahead), 200) << "murky water ahead " << ahead;
    EXPECT_GT(bed.g, bed.r) << "the lake bed " << bed;
  }
  // the high tier: the morning sun behind the police station lays its shadow on the grass before it
  {
    std::ofstream(fs::path(dir.path) / "preferences.json") << R"({"gfxTier": 2})";
    save("High", {62, 23.05f, 22}, 0, 21);
    Picture pic(shoot("High"));
    ASSERT_TRUE(pic.loaded());
    Pixel shade = pic.at(1100, 428), sunlit = pic.at(400, 470);
    EXPECT_LT(brightness(shade) * 4, brightness(sunlit) * 3) << "shadow " << shade << " against sunlit grass " << sunlit;
    std::filesystem::remove(fs::path(dir.path) / "preferences.json");
  }
  // the map on M
  save("Map", {40, 23.05f, 8}, 0, 0);
  {
    Picture pic(shoot("Map", "55 press M\n56 release M\n"));
    ASSERT_TRUE(pic.loaded());
    // the map is 600 pixels for 1024 m, centred 10 pixels below the middle
    auto onMap = [](float x, float z) { return std::pair{640 + static_cast<int>(x / 1024 * 600), 370 - static_cast<int>(z / 1024 * 600)}; };
    auto [lakeX, lakeY] = onMap(-270, -250);
    auto [hillX, hillY] = onMap(-300, 300);
    auto [meX, meY] = onMap(40, 8);
    Pixel lake = pic.at(lakeX, lakeY), hill = pic.at(hillX, hillY), me = pic.at(meX, meY + 1), frame = pic.at(337, 370);
    EXPECT_GT(lake.b, lake.r + 40) << "the lake " << lake;
    EXPECT_GT(hill.g, hill.b + 20) << "land " << hill;
    EXPECT_GT(me.r, me.g + 80) << "the player's marker " << me;
    EXPECT_GT(brightness(frame), 550) << "the map's frame " << frame;
  }
}

// Noon in the kitchen of the first house on the main street's north side, looking past the table at
// the window beside the door: the furniture in its colours, the street and the sky through the window.
TEST_F(WorldScreenshot, AFurnishedKitchenWithTheStreetThroughItsWindow) {
  save("Kitchen", {-35.5f, 23.3f, 75.8f}, -102, 0);
  Picture pic(shoot("Kitchen"));
  ASSERT_TRUE(pic.loaded());
  EXPECT_TRUE(pic.any(580, 415, 700, 440, [](Pixel p) { return p.r > p.g + 30 && p.g > p.b + 20; })) << "the wooden table";
  EXPECT_TRUE(pic.any(820, 420, 900, 520, [](Pixel p) { return brightness(p) < 90; })) << "the black hob of the stove";
  EXPECT_TRUE(pic.any(930, 440, 1000, 470, [](Pixel p) { return p.b > p.r + 80; })) << "the bedroom's blue blanket";
  Pixel wall = pic.at(620, 300);
  EXPECT_LT(std::abs(wall.r - wall.b), 25) << "the kitchen's wall " << wall;
  // the side window past the table: grass and trees, brighter and greener than the wall around it
  EXPECT_TRUE(pic.any(675, 335, 750, 400, [&](Pixel p) { return p.g > p.r + 30 && p.g > wall.g; })) << "the outside";
}

}  // namespace
