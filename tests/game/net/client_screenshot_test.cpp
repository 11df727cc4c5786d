// A co-op client in a window on a virtual display, as a player meets it: the server's world seen from the
// player the server placed, then, once the server lets it go, the screen that says so; and two players of a
// real server meeting in the town.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "support/picture.h"
#include "support/player_records.h"
#include "support/process.h"
#include "support/server_process.h"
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

TEST(ClientScreenshot, TwoPlayersMeetInTheTownAndOneSeesTheOtherWithItsName) {
  if (!haveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no display to draw on";
  TempDir serverData, ada, bea;
  // Last seen by the first spawn point, Bea four metres ahead of Ada, both looking the way a view starts.
  const Vec3 adaAt = HoldingServer::byTheFirstSpawn;
  placePlayers(serverData.path, "Town", {{"Ada", adaAt}, {"Bea", adaAt + Vec3{0, 0, 4}}});
  ServerProcess server("Town", serverData.path);
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0) << "the server did not start";
  const std::string address = " --connect 127.0.0.1:" + std::to_string(port);

  // Bea stays on until well after Ada has taken her picture.
  const fs::path adaShot = fs::path(ada.path) / "ada.png";
  auto standing = std::async(std::launch::async, [&] {
    return run(std::string(ASHGROVE_EXE) + " --headless" + address + " --name Bea --frames 900 --data-dir " + bea.path);
  });
  Outcome out = run(underXvfb(std::string(ASHGROVE_EXE) + address + " --name Ada --frame-time 0.0166667 --frames 420" +
                              " --screenshot " + adaShot.string() + " --report " + ada.path + "/report.json" +
                              " --data-dir " + ada.path));
  Outcome stood = standing.get();
  ASSERT_EQ(out.exitCode, 0) << out.output;
  ASSERT_EQ(stood.exitCode, 0) << stood.output;

  nlohmann::json players = nlohmann::json::parse(std::ifstream(ada.path + "/report.json"))["connection"]["others"]["players"];
  ASSERT_EQ(players.size(), 1u) << players;
  EXPECT_EQ(players[0]["name"], "Bea");
  // Bea stands in the middle of Ada's view: her dark coat, neither grass nor sky.
  Picture pic(adaShot);
  ASSERT_TRUE(pic.loaded()) << out.output;
  Pixel coat = pic.at(640, 410), grass = pic.at(900, 480);
  EXPECT_LT(coat.r + coat.g + coat.b, 250) << "Bea's coat " << coat;
  EXPECT_GT(grass.g, grass.r + 15) << "grass beside her " << grass;
}
