#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/application.h"
#include "engine/core/runtime.h"
#include "game/player/player_controller.h"
#include "game/zombies/zombie_brain.h"
#include "support/picture.h"
#include "support/process.h"
#include "support/scene_window.h"
#include "support/temp_dir.h"

// The horde scene in a window on a virtual display: a dozen dressed zombies closing in, then the same
// street with every zombie struck down, lying as ragdolls beside the loot they carried. The suite runs
// itself again on a virtual display; the inner run draws, takes the pictures and checks their pixels.

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

bool innerRun() { return std::getenv("ASHGROVE_HORDE_PICTURE") != nullptr; }

// Pixels that are neither sky nor grass: bodies, clothes, walls.
int solidShare(const Picture& pic, int x0, int y0, int x1, int y1) {
  int solid = 0, all = 0;
  for (int y = y0; y < y1; y += 3)
    for (int x = x0; x < x1; x += 3, ++all) {
      Pixel p = pic.at(x, y);
      bool sky = p.b > p.r + 40 && p.b > 150;
      bool grass = p.g > p.r + 20 && p.g > p.b + 30;
      solid += !sky && !grass;
    }
  return solid * 100 / all;
}

class HordePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (innerRun()) return;
    if (!haveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no display to draw on";
  }
  // Plays the scene in a window: `act` runs once after `before` frames, the picture is taken after `after` more.
  static void play(int before, int after, void (*act)(), const fs::path& shot) {
    // a small window keeps the software renderer quick
    SceneWindow window({.width = 640, .height = 360, .uncapped = true});
    ASSERT_TRUE(window.opened()) << window.error();
    window.load(101, "horde", "Scenes/Horde");
    window.frames(before);
    if (act) act();
    window.frames(after);
    ASSERT_TRUE(window.screenshot(shot));
  }
  void runInside(const std::string& test) {
    Outcome o = rerunUnderXvfb("HordePicture." + test, "ASHGROVE_HORDE_PICTURE", dir.path);
    EXPECT_EQ(o.exitCode, 0) << o.output;
  }
  static fs::path shot(const char* name) { return fs::path(std::getenv("ASHGROVE_HORDE_PICTURE")) / name; }
  TempDir dir;
};

TEST_F(HordePicture, ADozenDressedZombiesCloseIn) {
  if (!innerRun()) return runInside("ADozenDressedZombiesCloseIn");
  engine::Application::setPersistentDataPath(shot("data"));
  play(100, 0, nullptr, shot("horde.png"));
  Picture pic(shot("horde.png"));
  ASSERT_TRUE(pic.loaded());
  Pixel sky = pic.at(320, 20);
  EXPECT_GT(sky.b, sky.r + 40) << "sky " << sky;
  EXPECT_GT(solidShare(pic, 190, 80, 450, 300), 40) << "zombies fill the middle of the view";
  // the face of the nearest one: green-grey skin with yellow eyes, somewhere in the upper middle
  int skin = 0;
  for (int y = 60; y < 210; y += 3)
    for (int x = 190; x < 450; x += 3) {
      Pixel p = pic.at(x, y);
      skin += p.g > p.r && p.g > p.b && p.g - p.b < 30 && p.g > 50 && p.g < 140;
    }
  EXPECT_GT(skin, 40) << "zombie skin in view";
}

TEST_F(HordePicture, StruckDownTheyLieAsRagdollsBesideTheirLoot) {
  if (!innerRun()) return runInside("StruckDownTheyLieAsRagdollsBesideTheirLoot");
  engine::Application::setPersistentDataPath(shot("data"));
  play(20, 150, [] {
    for (ZombieBrain* z : engine::Runtime::current().findAll<ZombieBrain>()) z->takeDamage(1000, {0, 1, 0});
  }, shot("ragdolls.png"));
  Picture pic(shot("ragdolls.png"));
  ASSERT_TRUE(pic.loaded());
  EXPECT_LT(solidShare(pic, 200, 50, 440, 165), 5) << "nobody stands up against the sky";
  EXPECT_GT(solidShare(pic, 150, 200, 490, 280), 8) << "bodies lie on the grass";
}

TEST(HordeHeadless, TheGamePlaysTheHordeSceneWithoutAnError) {
  TempDir data;
  Outcome o = run(std::string(ASHGROVE_EXE) + " --headless --scene horde --frames 1200 --frame-time 0.0166667 --data-dir " + data.path);
  ASSERT_EQ(o.exitCode, 0) << o.output;
  EXPECT_EQ(o.output.find("[error]"), std::string::npos) << o.output;
  EXPECT_EQ(o.output.find("[exception]"), std::string::npos) << o.output;
}

}  // namespace
