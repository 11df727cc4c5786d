/*
 * Runs the real game program in a child process and judges it from outside, by exit code, printed
 * output and the screenshot it writes. One test draws on a virtual display and samples single
 * pixels; the other takes the display away and reads the error message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/picture.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support;

namespace fs = std::filesystem;

// One scratch folder per test process for screenshots and the game's data, removed at exit.
fs::path scratch(const char* name) {
  static TempDir dir;
  return fs::path(dir.path) / name;
}

TEST(Window, SandboxScreenshotShowsTheLitSceneAndThePanel) {
  if (!haveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no display to draw on";
  fs::path shot = scratch("shot.png");
  // An old picture would pass for a new one if the game failed to write its own.
  fs::remove(shot);
  Outcome r = run(underXvfb(std::string(ASHGROVE_EXE) + " --scene sandbox --frames 30 --screenshot " + shot.string() +
                            " --data-dir " + scratch("data").string()));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Picture pic(shot);
  ASSERT_TRUE(pic.loaded()) << r.output;
  ASSERT_EQ(pic.width(), 1280);
  ASSERT_EQ(pic.height(), 720);

  // These points belong to the 1280 x 720 layout checked above, so moving a panel or the camera
  // means choosing them again.
  Pixel sky = pic.at(1100, 60), ground = pic.at(900, 650), panel = pic.at(190, 380), health = pic.at(100, 100),
        button = pic.at(60, 150), field = pic.at(320, 330);
  // Colours are compared loosely, by channel order and wide limits, since exact values depend on
  // lighting and driver.
  EXPECT_GT(sky.b, sky.r) << "sky";
  EXPECT_GT(sky.b, 120) << "sky";
  EXPECT_GT(ground.g, ground.r + 30) << "lit grass";
  EXPECT_GT(ground.g, 80) << "lit grass";
  EXPECT_LT(panel.r + panel.g + panel.b, 200) << "dark panel";
  EXPECT_GT(health.r, 150) << "health bar fill";
  EXPECT_LT(health.g, 100) << "health bar fill";
  EXPECT_GT(button.g, button.r) << "green button";
  EXPECT_GT(field.r + field.g + field.b, 600) << "white text field";
}

TEST(Window, WithoutADisplayTheGameSaysSoAndHowToRunHeadless) {
  // Both variables are removed, because either one could still lead to a display through X11 or
  // Wayland.
  Outcome r = run("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(ASHGROVE_EXE) + " --frames 1 --data-dir " +
              scratch("data").string());
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

}  // namespace
