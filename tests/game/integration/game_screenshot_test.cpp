/*
 * Starts the built game as a separate process and judges it from outside: by exit code, printed
 * output and a few pixels of the screenshot it writes. Runs within a test share one data
 * directory, so the order matters: a later run meets the world or blocked folder an earlier step
 * left. Two tests also drive the message screens with scripted clicks, timed by frame number.
 * Colours are compared as sums or channel differences with wide margins, not as exact values.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/picture.h"
#include "support/process.h"
#include "support/temp_dir.h"

// A world entered the way a player starts it, in a window on a virtual display: first the loading
// screen with its progress, then the first-person view of the world with the stat bars and the hotbar.

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so saved worlds in dir carry over between the
// runs of one test but not into another test.
class GameScreenshot : public ::testing::Test {
 protected:
  // A skip raised here also keeps the test body from running, so the tests need no display check
  // of their own.
  void SetUp() override {
    if (!haveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no display to draw on";
  }
  // The fixed seed and frame time tie a frame number to a moment of game time: 30 frames are half
  // a second, 240 are four seconds.
  Outcome shoot(int frames, const fs::path& shot) {
    return run(underXvfb(std::string(ASHGROVE_EXE) + " --world Meadow --seed 1 --frame-time 0.0166667 --frames " +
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
  // Coordinates count from the top-left corner, so the sky is sampled near y = 0 and the hotbar
  // near the bottom edge.
  Pixel sky = pic.at(640, 60), ground = pic.at(900, 560), health = pic.at(190, 609), slot = pic.at(605, 665);
  EXPECT_GT(sky.b, sky.r + 30) << "sky " << sky;
  EXPECT_GT(ground.g, ground.r + 15) << "grass " << ground;
  EXPECT_GT(ground.g, ground.b) << "grass " << ground;
  EXPECT_GT(health.r, 150) << "health bar " << health;
  EXPECT_LT(health.g, 100) << "health bar " << health;
  EXPECT_LT(slot.r + slot.g + slot.b, 150) << "empty hotbar slot, dark " << slot;
}

// Where the message screen's parts are drawn at 1280x720, from the top-left corner.
constexpr int panelX = 640, panelY = 400, stripeY = 154, buttonY = 510;

// The press comes two frames after the move and the release two after that. For frame 150 and y =
// 510 the script reads move to y 210 at 150, down at 152, up at 154. The stream is a temporary, so
// the file is closed before the game reads it.
void writeClickScript(const fs::path& file, int frame, int x, int y) {
  // Input scripts place the pointer from the bottom-left corner.
  std::ofstream(file) << frame << " move " << x << " " << 720 - y << "\n"
                      << frame + 2 << " button 0 down\n"
                      << frame + 4 << " button 0 up\n";
}

TEST_F(GameScreenshot, AWorldThatCannotBeSavedAtQuitAsksToTryAgainOrQuitAnyway) {
  // This run must succeed before saving is blocked: the blocker is written into the savegame
  // folder it leaves, and an ofstream creates no missing folders.
  ASSERT_EQ(run(std::string(ASHGROVE_EXE) + " --headless --world Meadow --frames 1 --data-dir " + dir.path).exitCode, 0);
  // A file where the temporary folder goes fails every save, whoever runs the game.
  fs::path blocker = fs::path(dir.path) / "savegame" / ".ashgrove-tmp";
  // An ofstream cannot open a path that is a directory, so whatever the first run left there goes
  // first.
  fs::remove_all(blocker);
  std::ofstream(blocker) << "in the way";
  fs::path script = fs::path(dir.path) / "quit-anyway.txt", shot = fs::path(dir.path) / "unsaved.png";
  writeClickScript(script, 150, 790, buttonY);  // "Quit anyway", after the quit at frame 140
  Outcome out = run(underXvfb(std::string(ASHGROVE_EXE) + " --world Meadow --frame-time 0.0166667 --frames 140" +
                              " --input-script " + script.string() + " --screenshot " + shot.string() +
                              " --data-dir " + dir.path));
  // Quitting with the world unsaved is reported to the caller as exit code 1.
  EXPECT_EQ(out.exitCode, 1) << out.output;
  EXPECT_NE(out.output.find("could not be saved: cannot use the temporary folder"), std::string::npos) << out.output;
  Picture pic(shot);
  ASSERT_TRUE(pic.loaded()) << out.output;
  Pixel panel = pic.at(panelX, panelY), stripe = pic.at(panelX, stripeY), tryAgain = pic.at(450, buttonY),
        quitAnyway = pic.at(850, buttonY);
  EXPECT_LT(panel.r + panel.g + panel.b, 150) << "dark panel " << panel;
  // Comparing channels rather than brightness rules out white or grey, where red and green are
  // equal.
  EXPECT_GT(stripe.r, stripe.g + 100) << "red stripe " << stripe;
  EXPECT_GT(tryAgain.g, tryAgain.r + 60) << "green \"Try again\" " << tryAgain;
  EXPECT_GT(quitAnyway.r + quitAnyway.g + quitAnyway.b, 180) << "grey \"Quit anyway\" " << quitAnyway;
}

TEST_F(GameScreenshot, BrokenContentShowsItsMessageAndTheWayBackToTheMenu) {
  fs::path content = fs::path(dir.path) / "content";
  fs::copy(ASHGROVE_CONTENT, content, fs::copy_options::recursive);
  fs::path item = content / "Items" / "Bandage.json";
  std::ifstream in(item);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The 7 is the length of "title" with its quotes. The key is written back after the extra one,
  // so the file stays valid JSON and only the unknown field is wrong.
  text.replace(text.find("\"title\""), 7, "\"bogus\": 1, \"title\"");
  std::ofstream(item) << text;

  // Hides the fixture's shoot: this one points the game at the altered content copy through the
  // environment, and extra must begin with a space because it follows the data path directly.
  auto shoot = [&](const std::string& extra, const fs::path& shot) {
    return run(underXvfb("env ASHGROVE_CONTENT_DIR=" + content.string() + " " + ASHGROVE_EXE +
                         " --world Meadow --frame-time 0.0166667 --frames 90 --screenshot " + shot.string() +
                         " --data-dir " + dir.path + extra));
  };
  fs::path broken = fs::path(dir.path) / "broken.png", back = fs::path(dir.path) / "back.png";
  Outcome shown = shoot("", broken);
  EXPECT_EQ(shown.exitCode, 1) << shown.output;
  {
    Picture pic(broken);
    ASSERT_TRUE(pic.loaded()) << shown.output;
    Pixel stripe = pic.at(panelX, stripeY), button = pic.at(panelX, buttonY);
    EXPECT_GT(stripe.r, stripe.g + 100) << "red stripe " << stripe;
    EXPECT_GT(button.g, button.r + 60) << "green \"Back to the menu\" " << button;
  }
  fs::path script = fs::path(dir.path) / "back.txt";
  // The button is released at frame 74, which leaves 16 frames for the screen to change before the
  // run's 90 are over.
  writeClickScript(script, 70, panelX, buttonY);
  Outcome left = shoot(" --input-script " + script.string(), back);
  Picture pic(back);
  ASSERT_TRUE(pic.loaded()) << left.output;
  Pixel stripe = pic.at(panelX, stripeY);
  // The reverse of the stripe check on the first picture, at the same pixel.
  EXPECT_LT(stripe.r, stripe.g + 100) << "the message is still shown " << stripe;
}

}  // namespace
