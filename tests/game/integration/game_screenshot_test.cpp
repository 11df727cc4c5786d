#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/picture.h"
#include "support/process.h"
#include "support/temp_dir.h"

// A world entered the way a player starts it, in a window on a virtual display: first the loading
// screen with its progress, then the first-person view of the world with the stat bars and the hotbar.

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

class GameScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): no display to draw on";
  }
  Outcome shoot(int frames, const fs::path& shot) {
    return run(underXvfb(std::string(ASHGROVE_EXE) + " --world Meadow --frame-time 0.0166667 --frames " +
                         std::to_string(frames) + " --screenshot " + shot.string() + " --data-dir " + dir.path));
  }
  TempDir dir;
};

TEST_F(GameScreenshot, LoadingScreenThenTheWorldWithBarsAndHotbar) {
  fs::path loading = fs::path(dir.path) / "loading.png", world = fs::path(dir.path) / "world.png";
  Outcome first = shoot(30, loading);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  {
    Picture pic(loading);
    ASSERT_TRUE(pic.loaded()) << first.output;
    Pixel backdrop = pic.at(640, 150), barStart = pic.at(450, 370);
    EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 120) << "dark loading backdrop " << backdrop;
    EXPECT_GT(barStart.g, barStart.r + 80) << "progress bar under way " << barStart;
  }

  Outcome second = shoot(240, world);  // the world saved by the first run is entered again
  ASSERT_EQ(second.exitCode, 0) << second.output;
  Picture pic(world);
  ASSERT_TRUE(pic.loaded()) << second.output;
  Pixel sky = pic.at(640, 60), ground = pic.at(900, 560), health = pic.at(190, 609), slot = pic.at(605, 665);
  EXPECT_GT(sky.b, sky.r + 30) << "sky " << sky;
  EXPECT_GT(ground.g, ground.r + 15) << "grass " << ground;
  EXPECT_GT(ground.g, ground.b) << "grass " << ground;
  EXPECT_GT(health.r, 150) << "health bar " << health;
  EXPECT_LT(health.g, 100) << "health bar " << health;
  EXPECT_LT(slot.r + slot.g + slot.b, 150) << "empty hotbar slot, dark " << slot;
}

}  // namespace
