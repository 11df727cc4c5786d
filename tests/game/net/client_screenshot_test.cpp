// A co-op client in a window on a virtual display, as a player meets it: the server's world seen from the
// player the server placed, then, once the server lets it go, the screen that says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/picture.h"
#include "support/process.h"
#include "support/stub_server.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Where the message screen's parts are drawn at 1280x720, from the top-left corner.
constexpr int panelX = 640, stripeY = 154, buttonY = 510;

}  // namespace

TEST(ClientScreenshot, TheServersWorldThenConnectionLostWithTryAgainAndBackToTheMenu) {
  if (!haveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no display to draw on";
  TempDir dir;
  const fs::path world = fs::path(dir.path) / "world.png", lost = fs::path(dir.path) / "lost.png";
  const fs::path script = fs::path(dir.path) / "shots.txt";
  // The player is placed and walks some 100 frames before the server lets it go.
  std::ofstream(script) << "230 screenshot " << world.string() << "\n";
  HoldingServer server(WelcomeMessage{2, "Ashgrove Valley", 1, 0, 20}, HoldingServer::byTheFirstSpawn, 300);
  Outcome out = run(underXvfb(std::string(ASHGROVE_EXE) + " --connect 127.0.0.1:" + std::to_string(server.port()) +
                              " --name Ada --frame-time 0.0166667 --frames 600 --input-script " + script.string() +
                              " --screenshot " + lost.string() + " --data-dir " + dir.path));
  server.stop();
  ASSERT_EQ(out.exitCode, 0) << "in a window the player chooses what follows\n" << out.output;
  EXPECT_NE(out.output.find("The session with 127.0.0.1"), std::string::npos) << out.output;
  {
    Picture pic(world);
    ASSERT_TRUE(pic.loaded()) << out.output;
    Pixel sky = pic.at(640, 60), ground = pic.at(900, 480), health = pic.at(190, 609);
    EXPECT_GT(sky.b, sky.r + 30) << "the day at the server's hour " << sky;
    EXPECT_GT(ground.g, ground.r + 15) << "grass " << ground;
    EXPECT_GT(health.r, 150) << "health bar " << health;
  }
  Picture pic(lost);
  ASSERT_TRUE(pic.loaded()) << out.output;
  Pixel stripe = pic.at(panelX, stripeY), tryAgain = pic.at(450, buttonY), back = pic.at(850, buttonY);
  EXPECT_GT(stripe.r, stripe.g + 100) << "red stripe " << stripe;
  EXPECT_GT(tryAgain.g, tryAgain.r + 60) << "green \"Try again\" " << tryAgain;
  EXPECT_GT(back.r + back.g + back.b, 180) << "grey \"Back to the menu\" " << back;
}
