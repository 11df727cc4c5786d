/*
 * Runs the real server as a child process and checks what its snapshots tell real client sessions
 * about zombies and other players. Each Player here wraps a ClientSession and must be pumped by
 * frame() or playUntil(), since nothing arrives or is sent in between. Several tests work in two
 * visits: someone joins so that a position can be learnt, leaves so that the server writes the
 * file, and joins again after player files have been edited on disk. The test and the server share
 * one temporary data folder, which is how those edits reach the server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/application.h"
#include "game/net/client_session.h"
#include "game/net/content_hash.h"
#include "game/net/player_files.h"
#include "game/net/quantisation.h"
#include "support/player_records.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

// A real server on 127.0.0.1 and clients of the real session, driven by input frames: what each is told
// of the world around it.

namespace {

using namespace std::chrono_literals;
using testing_support::placePlayers;
using testing_support::ServerProcess;

constexpr const char* world = "Coop";

// A client that plays a frame every 16 ms: its session, the inputs it sends, and every snapshot applied.
class Player {
 public:
  Player(std::uint16_t port, const std::string& name)
      : session_(JoinRequest{ServerAddress{"127.0.0.1", port}, name, contentHash(), {}}) {
    // The callback holds `this`, so a Player has to stay where it was built: a copy would leave
    // the session writing into the old object.
    session_.onSnapshot = [this](const SnapshotMessage& s) {
      lastApplied_ = s.lastInputApplied;
      ownPosition_ = s.position;
    };
  }
  bool joined() {
    // A refusal also ends the wait, since it leaves Connecting as well, and the second check then
    // tells it from a real join.
    return playUntil([&] { return session_.state() != ClientSession::State::Connecting; }, 15s) &&
           session_.state() == ClientSession::State::Connected;
  }
  // Frames of `moveY` forward facing `yaw` until `done` holds or `limit` passes; false at the limit.
  bool playUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, float moveY = 0, float yaw = 0) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      // A frame comes before the check, so `done` looks at what has just been received. When two
      // clients play, the other one is pumped from inside `done`, as both run on this thread.
      frame(moveY, yaw);
      if (done()) return true;
      std::this_thread::sleep_for(16ms);
    }
    return false;
  }
  // One frame: what the server sent is read, and standing still is what the player does.
  void frame(float moveY = 0, float yaw = 0) {
    session_.update(0);
    if (session_.state() != ClientSession::State::Connected) return;
    // An input has to go through the prediction buffer to be sent, as sendInput takes the buffer
    // and not the frame.
    prediction_.predict(InputFrame{.frameTime = 1 / 60.0f, .moveY = moveY, .yaw = yaw});
    session_.sendInput(prediction_);
  }

  std::uint32_t id() const { return session_.welcome().playerId; }
  const ReplicaView& view() const { return session_.snapshots().view(); }
  const EntityState* seen(std::uint32_t id) const {
    auto it = view().find(id);
    return it == view().end() ? nullptr : &it->second;
  }
  std::uint32_t lastApplied() const { return lastApplied_; }
  Vec3 ownPosition() const { return ownPosition_; }
  ClientSession& session() { return session_; }

 private:
  ClientSession session_;
  // The step function returns the state unchanged: nothing is predicted here, and positions are
  // read from the server's snapshots instead.
  PredictionBuffer prediction_{[](const MovementState& s, const InputFrame&) { return s; }, {}};
  std::uint32_t lastApplied_ = 0;
  Vec3 ownPosition_;
};

class Snapshots : public ::testing::Test {
 protected:
  // Points this process at the folder the server is started with, so PlayerFiles resolves to the
  // very files the server reads and writes.
  Snapshots() { engine::Application::setPersistentDataPath(data.path); }
  // True once the server has let `name` go and written its file (a fresh world has none before).
  static bool savedOnLeaving(const std::string& name) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(50ms))
      if (std::filesystem::exists(PlayerFiles::path(world, name))) return true;
    return false;
  }
  // The player comes in at `at` on joining.
  testing_support::TempDir data;
};

// The zombie templates in the order the archetypes number them: their files in path order.
std::vector<std::string> zombieTemplateFiles() {
  std::vector<std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(std::string(ASHGROVE_SOURCE_DIR) + "/data/Templates/Zombies"))
    if (f.path().extension() == ".json") files.push_back(f.path().string());
  // A directory is listed in no particular order, while the archetype is used as an index into
  // this list, so it must be sorted.
  std::sort(files.begin(), files.end());
  return files;
}

bool isZombieTemplate(const std::string& file) {
  std::ifstream in(file);
  std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A plain text search is enough to tell a zombie from another template. A file that cannot be
  // opened reads as empty and counts as no zombie.
  return json.find("ZombieBrain") != std::string::npos;
}

TEST_F(Snapshots, AClientNearZombiesIsToldOfThemAsZombiesOfTheirTemplatesAndSeesThemMove) {
  ServerProcess server(world, data.path);
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0);
  auto zombiesSeenBy = [](const Player& player) {
    std::map<std::uint32_t, EntityState> found;
    for (const auto& [id, state] : player.view())
      if (state.kind == EntityKind::Zombie) found[id] = state;
    return found;
  };
  // Outlives the first visit, so that the zombies can be compared by id with those seen on the
  // second; the same server runs through both.
  std::map<std::uint32_t, EntityState> before;
  {
    Player ann(port, "Ann");
    ASSERT_TRUE(ann.joined());
    ASSERT_TRUE(ann.playUntil([&] { return !zombiesSeenBy(ann).empty(); }, 10s)) << "the spawn point has zombies about";
    EXPECT_EQ(ann.seen(ann.id()), nullptr) << "never its own player";
    // Cannot be empty: the assertion above saw a zombie, and the view does not change until the
    // session is updated again.
    before = zombiesSeenBy(ann);
  }
  ASSERT_TRUE(savedOnLeaving("Ann"));
  const std::vector<std::string> templates = zombieTemplateFiles();
  for (const auto& [id, state] : before) {
    ASSERT_LT(state.archetype, templates.size());
    EXPECT_TRUE(isZombieTemplate(templates[state.archetype])) << templates[state.archetype];
    EXPECT_EQ(state.health, 255) << "unhurt";
  }
  // Back beside one of them, which notices and comes.
  placePlayers(data.path, world, {{"Ann", poseOf(before.begin()->second).position + Vec3{3, 0.5f, 0}}});
  Player ann(port, "Ann");
  ASSERT_TRUE(ann.joined());
  auto moved = [&] {
    for (const auto& [id, state] : zombiesSeenBy(ann))
      if (auto was = before.find(id); was != before.end() &&
          Vec3::distance(poseOf(state).position, poseOf(was->second).position) > 0.5f)
        return true;
    return false;
  };
  EXPECT_TRUE(ann.playUntil(moved, 15s));
}

TEST_F(Snapshots, TwoClientsSeeEachOthersPlayerMoveAndOneThatLeavesIsTakenAway) {
  ServerProcess server(world, data.path);
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0);
  {
    // Where Ann starts, and Bob two metres beside her.
    Player ann(port, "Ann");
    ASSERT_TRUE(ann.joined());
    // Once an input has been reported as applied, a snapshot has arrived and ownPosition() holds a
    // real place and not its initial value.
    ASSERT_TRUE(ann.playUntil([&] { return ann.lastApplied() > 0; }, 10s));
    placePlayers(data.path, world, {{"Bob", ann.ownPosition() + Vec3{2, 0.5f, 0}}});
  }
  ASSERT_TRUE(savedOnLeaving("Ann"));
  Player ann(port, "Ann"), bob(port, "Bob");
  ASSERT_TRUE(ann.joined());
  ASSERT_TRUE(bob.joined());
  ASSERT_NE(ann.id(), bob.id());
  auto both = [&] { return ann.seen(bob.id()) && bob.seen(ann.id()); };
  // Bob gets his frame inside the condition, otherwise his session would fall silent while Ann's
  // is being played.
  ASSERT_TRUE(ann.playUntil([&] { bob.frame(); return both(); }, 10s)) << "each is told of the other";
  EXPECT_EQ(ann.seen(bob.id())->kind, EntityKind::Player);

  // Both directions are tried, as each client has its own stream of snapshots. The watcher stands
  // still, so the distance is the walker's alone.
  for (auto [walker, watcher] : {std::pair{&bob, &ann}, std::pair{&ann, &bob}}) {
    SCOPED_TRACE(walker == &bob ? "Bob walks" : "Ann walks");
    Vec3 start = poseOf(*watcher->seen(walker->id())).position;
    std::uint32_t appliedBefore = walker->session().snapshots().newestTick();
    auto walkedAway = [&] {
      watcher->frame();
      const EntityState* seen = watcher->seen(walker->id());
      return seen && Vec3::distance(poseOf(*seen).position, start) > 1;
    };
    // Full forward at a yaw of 90. The walk ends when the watcher has seen more than one unit of
    // it, not when the walker says so.
    EXPECT_TRUE(walker->playUntil(walkedAway, 10s, 1, 90));
    EXPECT_GT(walker->session().snapshots().newestTick(), appliedBefore);
    EXPECT_GT(walker->lastApplied(), 0u) << "the walker is told which of its inputs the server played";
    // Two reports of one walk have to agree: the entity in the watcher's view and the walker's own
    // position, which comes in a separate part of the snapshot.
    EXPECT_GT(Vec3::distance(walker->ownPosition(), start), 1) << "and where the server has it";
  }

  bob.session().leave();
  EXPECT_TRUE(ann.playUntil([&] { return !ann.seen(bob.id()); }, 10s)) << "one who left is removed";
}

TEST_F(Snapshots, APlayerWhoDiesIsSeenDeadByTheOther) {
  ServerProcess server(world, data.path);
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0);
  {
    Player ann(port, "Ann");
    ASSERT_TRUE(ann.joined());
    ASSERT_TRUE(ann.playUntil([&] { return ann.lastApplied() > 0; }, 10s));
    // Parched and at death's door beside her: the first thirst tick kills him.
    auto dying = PlayerFiles::load(world, "Bob");
    // Bob has not joined yet, so the record is filled in here and becomes the file he is first
    // loaded from.
    dying->playerPosition = ann.ownPosition() + Vec3{2, 0.5f, 0};
    dying->health = 1;
    dying->thirst = 0;
    PlayerFiles::save(world, "Bob", *dying);
  }
  ASSERT_TRUE(savedOnLeaving("Ann"));
  Player ann(port, "Ann"), bob(port, "Bob");
  ASSERT_TRUE(ann.joined());
  ASSERT_TRUE(bob.joined());
  auto bobsHealth = [&]() -> int {
    bob.frame();
    const EntityState* seen = ann.seen(bob.id());
    // -1 for not seen keeps a Bob who has not arrived, or has been removed, apart from one seen at
    // health 0.
    return seen ? seen->health : -1;
  };
  // Seeing him alive first proves that the later 0 is a change the server sent, and not the state
  // he came in with.
  ASSERT_TRUE(ann.playUntil([&] { return bobsHealth() > 0; }, 10s)) << "alive at first";
  EXPECT_TRUE(ann.playUntil([&] { return bobsHealth() == 0; }, 20s));
}

}  // namespace
