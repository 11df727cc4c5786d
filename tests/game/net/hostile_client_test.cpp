#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "game/net/player_files.h"
#include "support/server_process.h"
#include "support/temp_dir.h"
#include "support/test_client.h"

// Hostile clients against the real server, each beside an honest one: the hostile one is let go or
// ignored, and the honest one stays and its player goes on walking.

namespace {

using namespace std::chrono_literals;
using engine::net::Channel;
using testing_support::ServerProcess;
using testing_support::TestClient;

constexpr const char* world = "Coop";
constexpr const char* honestName = "Ann";

float across(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

InputFrame sprintingDiagonally(std::uint32_t sequence, float frameTime) {
  return {.sequence = sequence, .frameTime = frameTime, .moveX = 1, .moveY = 1, .yaw = 30, .buttons = ButtonSprint};
}

class HostileClient : public ::testing::Test {
 protected:
  HostileClient() { engine::Application::setPersistentDataPath(data.path); }

  // The server, with the honest player placed: it joined once and left, so its file says where it stands.
  void SetUp() override { start({}); }
  void start(std::vector<std::string> flags) {
    server = std::make_unique<ServerProcess>(world, data.path, std::move(flags));
    port = server->waitListening();
    ASSERT_NE(port, 0);
    honestStart = placed(honestName);
  }
  void TearDown() override {
    if (!server) return;
    server->signal(SIGTERM);
    EXPECT_EQ(server->wait(), 0) << "the server stopped as asked, whatever it met";
  }

  Vec3 lastPosition(const std::string& name) { return PlayerFiles::load(world, name)->playerPosition; }
  Vec3 placed(const std::string& name) {
    TestClient client(port);
    EXPECT_TRUE(client.join(name));
    client.leave();
    return settled(name);
  }
  // The file is written as the player leaves; the leaving takes a moment to reach the server.
  Vec3 settled(const std::string& name) {
    for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(100ms))
      if (PlayerFiles::load(world, name)->playerPlaced()) break;
    std::this_thread::sleep_for(300ms);
    return lastPosition(name);
  }

  // The honest player walks for `seconds` while `hostile` acts once a tick, and leaves: how far it got.
  float walkBeside(float seconds, const std::function<void()>& hostile) {
    TestClient honest(port);
    EXPECT_TRUE(honest.join(honestName));
    honest.walk(seconds, hostile);
    EXPECT_FALSE(honest.disconnected(100ms)) << "the honest client stays";
    honest.leave();
    std::this_thread::sleep_for(500ms);
    return across(lastPosition(honestName), honestStart);
  }

  std::string serverLog() {
    std::ifstream in(data.path + "/server-stderr.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  testing_support::TempDir data;
  std::unique_ptr<ServerProcess> server;
  std::uint16_t port = 0;
  Vec3 honestStart;
};

TEST_F(HostileClient, GarbageAndPacketsOverTheLimitDoNotStopTheOthers) {
  TestClient garbage(port), truncated(port), oversized(port, {.maxPacketBytes = 256 * 1024});
  ASSERT_TRUE(oversized.join("Olga"));
  int tick = 0;
  float walked = walkBeside(2.5f, [&] {
    if (++tick == 10) {
      garbage.sendBytes(std::string("\xff\x01\x02", 3));
      // A Hello cut short.
      std::string hello = encodeMessage(HelloMessage{protocolVersion, contentHash(), "Tru"});
      truncated.sendBytes(hello.substr(0, hello.size() - 1));
    }
    if (tick == 20) oversized.sendBytes(std::string(100 * 1024, '\x06'));
    garbage.pump();
    truncated.pump();
    oversized.pump();
  });
  EXPECT_TRUE(garbage.disconnected(1s));
  EXPECT_TRUE(truncated.disconnected(1s));
  EXPECT_GT(walked, 3) << "the honest player walked on";
  std::string log = serverLog();
  EXPECT_NE(log.find("Malformed packet from peer"), std::string::npos) << log;
  EXPECT_EQ(log.find(std::to_string(100 * 1024) + " bytes"), std::string::npos) << "the packet over the limit never arrived";
  EXPECT_EQ(log.find(std::string(16, '\x06')), std::string::npos) << "never the packet's bytes";
}

TEST_F(HostileClient, FloodsOfInputsOrEventsAreRefusedAsFloodingWhileTheOthersPlayOn) {
  TestClient inputs(port), events(port);
  ASSERT_TRUE(inputs.join("Ivan"));
  ASSERT_TRUE(events.join("Evie"));
  std::uint32_t sequence = 0;
  // Forty messages a tick: above ten times either rate even when a busy machine makes the ticks long.
  float walked = walkBeside(3.5f, [&] {
    for (int i = 0; i < 40; ++i) {
      InputFrame frame{.sequence = ++sequence, .frameTime = 1 / 60.0f, .moveY = 1};
      inputs.send(InputMessage{{frame}}, Channel::Unreliable);
      events.send(EventMessage{.kind = EventKind::Door, .target = 1, .amount = 1});
    }
  });
  for (TestClient* flooder : {&inputs, &events}) {
    auto refused = flooder->nextOf<RefusedMessage>(2s);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, RefusalReason::Flooding);
    EXPECT_TRUE(flooder->disconnected(5s));
  }
  EXPECT_GT(walked, 3) << "the honest player walked on";
  std::string log = serverLog();
  EXPECT_NE(log.find("Refused \"Ivan\": flooding"), std::string::npos) << log;
  EXPECT_NE(log.find("Refused \"Evie\": flooding"), std::string::npos) << log;
}

TEST_F(HostileClient, MessagesOutOfPlaceAreDroppedWithALineNamingThePlayerTheAskAndTheReason) {
  TestClient early(port), server_(port);
  early.send(InputMessage{{InputFrame{.sequence = 1}}}, Channel::Unreliable);
  early.send(AckMessage{5}, Channel::Unreliable);
  ASSERT_TRUE(early.join("Eli"));
  early.hello("Eli");
  server_.send(WelcomeMessage{.playerId = 1, .world = world});
  server_.send(SnapshotMessage{.tick = 2, .baselineTick = 1});
  float walked = walkBeside(1, [&] {
    early.pump();
    server_.pump();
  });
  EXPECT_FALSE(early.disconnected(100ms)) << "a message out of place is dropped, not its sender";
  EXPECT_FALSE(server_.disconnected(100ms));
  EXPECT_GT(walked, 1);
  std::string log = serverLog();
  for (const char* line : {"Dropped Input from peer", "Dropped Ack from peer", "Dropped Hello from \"Eli\": a second Hello",
                           "Dropped Welcome from peer", "Dropped Snapshot from peer"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  EXPECT_NE(log.find(": before Welcome"), std::string::npos) << log;
  EXPECT_NE(log.find(": only the server sends it"), std::string::npos) << log;
}

TEST_F(HostileClient, ImpossibleMovesMoveAPlayerNoFasterThanItsLegs) {
  // Frames faster than time passes, each taking no time, with both axes pushed and sprinting, and asks
  // naming a place far off: the server plays one frame a tick through the movement code and takes no
  // position from a client, so the player runs as fast as it can and no faster.
  const Vec3 start = placed("Hurry");
  TestClient hurry(port);
  ASSERT_TRUE(hurry.join("Hurry"));
  std::uint32_t sequence = 0;
  auto began = std::chrono::steady_clock::now();
  walkBeside(3, [&] {
    if (sequence % 240 == 0) hurry.send(EventMessage{.kind = EventKind::Place, .point = {4000, 10, 4000}});
    for (int i = 0; i < 6; ++i) {
      InputMessage message;
      for (int f = 0; f < 4; ++f) message.frames.push_back(sprintingDiagonally(++sequence, 0));
      hurry.send(message, Channel::Unreliable);
    }
  });
  hurry.leave();
  float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - began).count();
  float ran = across(settled("Hurry"), start);
  constexpr float runningSpeed = 7;  // the player template's, per axis
  // Half a second to spare for a server that was behind and catches up, still far below a frame a message.
  EXPECT_LE(ran, runningSpeed * std::sqrt(2.0f) * (seconds + 0.5f));
  EXPECT_GT(ran, 3) << "its frames were played";

  // Frame times past a tenth of a second and axes beyond a full push are no input at all.
  struct Case {
    const char* what;
    InputFrame frame;
  } cases[] = {{"a frame of five seconds", sprintingDiagonally(1, 5)},
               {"an axis pushed fifty times", {.sequence = 1, .frameTime = 1 / 60.0f, .moveY = 50}},
               {"an axis not a number", {.sequence = 1, .frameTime = 1 / 60.0f, .moveX = std::nanf("")}}};
  for (const Case& c : cases) {
    TestClient cheat(port);
    ASSERT_TRUE(cheat.join("Cheat"));
    cheat.send(InputMessage{{c.frame}}, Channel::Unreliable);
    EXPECT_TRUE(cheat.disconnected(5s)) << c.what;
  }
}

class HostileClientOfAServerForTwo : public HostileClient {
 protected:
  void SetUp() override { start({"--max-players", "2"}); }
};

TEST_F(HostileClientOfAServerForTwo, PeersThatNeverSayHelloOrFallSilentAreLetGoAndTheirSlotsFreed) {
  TestClient honest(port);
  ASSERT_TRUE(honest.join(honestName));
  // Four peer slots for two players: the honest one's, one that joins and is never heard from again, and
  // two that only connect.
  TestClient mute(port);
  ASSERT_TRUE(mute.join("Mute"));
  TestClient quiet(port), silent(port);
  ASSERT_TRUE(quiet.connected() && silent.connected());
  {
    TestClient extra(port, {}, 2s);
    EXPECT_FALSE(extra.connected()) << "no slot is left";
  }
  auto pumpTheQuiet = [&] {
    quiet.pump();
    silent.pump();
  };
  honest.walk(10.5f, pumpTheQuiet);
  EXPECT_TRUE(quiet.disconnected(2s));
  EXPECT_TRUE(silent.disconnected(2s));
  const std::string muteLeft = "Player \"Mute\" left";
  for (auto end = std::chrono::steady_clock::now() + 5s;
       serverLog().find(muteLeft) == std::string::npos && std::chrono::steady_clock::now() < end;)
    honest.walk(0.5f, pumpTheQuiet);
  EXPECT_FALSE(honest.disconnected(100ms));
  TestClient later(port, {}, 5s);
  ASSERT_TRUE(later.connected()) << "their slots are free again";
  EXPECT_TRUE(later.join("Bob")) << "and the silent player's place";
  honest.leave();
  EXPECT_GT(across(settled(honestName), honestStart), 3) << "the honest player walked on";
  std::string log = serverLog();
  EXPECT_NE(log.find("not welcomed within 10 s"), std::string::npos) << log;
  EXPECT_NE(log.find(muteLeft), std::string::npos) << log;
}

}  // namespace
