#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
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
    Outcome o = run(underXvfb(std::string(ASHGROVE_EXE) + " --world " + world + " --seed 1 --frame-time 0.05 --frames 97" + input +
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
    Picture pic(shoot("Night", "87 press Alpha1\n88 release Alpha1\n"));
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
  // the map on M, with the names of the places
  save("Map", {40, 23.05f, 8}, 0, 0);
  {
    Picture pic(shoot("Map", "92 press M\n93 release M\n"));
    ASSERT_TRUE(pic.loaded());
    // the map is 600 pixels for 2048 m, centred 10 pixels below the middle
    auto onMap = [](float x, float z) { return std::pair{640 + static_cast<int>(x / 2048 * 600), 370 - static_cast<int>(z / 2048 * 600)}; };
    auto [lakeX, lakeY] = onMap(-270, -250);
    auto [hillX, hillY] = onMap(-300, 300);
    auto [meX, meY] = onMap(40, 8);
    Pixel lake = pic.at(lakeX, lakeY), hill = pic.at(hillX, hillY), me = pic.at(meX, meY + 1), frame = pic.at(337, 370);
    EXPECT_GT(lake.b, lake.r + 40) << "the lake " << lake;
    EXPECT_GT(hill.g, hill.b + 20) << "land " << hill;
    EXPECT_GT(me.r, me.g + 80) << "the player's marker " << me;
    // a name is written in light letters over its place (a town's 85 m above it, the rest's 48 m); the
    // ground of the map has no such light
    auto lettersAt = [&](float x, float z) {
      auto [px, py] = onMap(x, z);
      return pic.any(px - 30, py - 7, px + 30, py + 7, [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 170; });
    };
    EXPECT_TRUE(lettersAt(640, 120 + 85)) << "Kingsford";
    EXPECT_TRUE(lettersAt(40, 700 + 85)) << "Millbrook";
    EXPECT_TRUE(lettersAt(-620, -560 + 48)) << "Hollow Farm";
    EXPECT_TRUE(lettersAt(40, -700 + 48)) << "Checkpoint";
    EXPECT_FALSE(lettersAt(-400, -850)) << "no name where no place is";
    EXPECT_GT(brightness(frame), 550) << "the map's frame " << frame;
  }
}

// Each kind of place out on the map, seen as a player comes to it, at noon: the river under its bridge, the
// village's main street, the grid town, the farm's barn, the camp's tents, the checkpoint's barriers and
// the radio tower's mast.
TEST_F(WorldScreenshot, EachKindOfPlace) {
  auto water = [](Pixel p) { return p.b > p.r + 40 && p.b > p.g + 10 && brightness(p) < 450; };
  auto grey = [](Pixel p) { return std::abs(p.r - p.g) < 15 && std::abs(p.g - p.b) < 20; };
  auto notSky = [](Pixel p) { return p.b < p.r + 30; };
  struct Shot {
    const char* world;
    Vec3 at;
    float yaw;
    std::array<int, 4> box;  // where on the picture to look
    std::function<bool(Pixel)> sees;
    const char* what;
  };
  const Shot shots[] = {
      {"Bridge", {62, 13, -232}, 318, {200, 380, 1080, 640}, water, "the river's water"},
      {"Bridge", {62, 13, -232}, 318, {200, 300, 1080, 420}, grey, "the bridge's deck and railing"},
      {"Village", {40, 41, 612}, 0, {700, 270, 980, 300}, [](Pixel p) { return brightness(p) < 150; }, "the gas station's canopy"},
      {"GridTown", {548, 20, 120}, 90, {300, 320, 500, 380}, notSky, "a block's houses left of the street"},
      {"GridTown", {548, 20, 120}, 90, {800, 320, 1030, 380}, notSky, "a block's houses right of the street"},
      {"Farm", {-620, 42, -520}, 180, {100, 280, 470, 390}, [](Pixel p) { return p.r > p.g + 40 && p.r > p.b + 40; }, "the red barn"},
      {"Camp", {-265, 18.5f, -420}, 0, {210, 390, 520, 550}, [](Pixel p) { return p.r > 170 && p.g > 80 && p.b < 90; }, "an orange tent"},
      {"Checkpoint", {40, 40, -665}, 180, {470, 360, 600, 400}, [&](Pixel p) { return grey(p) && brightness(p) > 300; },
       "the concrete barriers along the road"},
      {"RadioTower", {-765, 106, 300}, 17, {600, 20, 680, 300}, notSky, "the mast against the sky"},
  };
  std::string shot;
  std::unique_ptr<Picture> pic;
  for (const Shot& s : shots) {
    if (shot != s.world) {
      shot = s.world;
      save(s.world, s.at, s.yaw, 0);
      pic = std::make_unique<Picture>(shoot(s.world));
      ASSERT_TRUE(pic->loaded()) << s.world;
    }
    EXPECT_TRUE(pic->any(s.box[0], s.box[1], s.box[2], s.box[3], s.sees)) << s.world << ": " << s.what;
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
