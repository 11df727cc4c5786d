/*
 * Drives the world list's Host button from end to end: a world is saved to disk, served by a child
 * process, joined by this game's own client and let go again. The tests follow three pieces of
 * shared state while frames run: the state of HostedServer, the session of ClientConnection and
 * the WorldLock on the world's name. One test ends the server by destroying the runtime; the other
 * leaves the session, then hosts again with the lock already taken, so that the server fails at
 * its start.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/app/preferences.h"
#include "frontend_fixture.h"
#include "game/frontend/join_menu.h"
#include "game/frontend/saves_menu_manager.h"
#include "game/net/client_connection.h"
#include "game/net/hosted_server.h"
#include "game/persistence/scene/world_lock.h"

// "Host" in the world list as the player meets it: the world served by a real ashgrove-server started
// beside this program, joined, and stopped with the game.

namespace {

namespace fs = std::filesystem;
using testing_support::FrontEnd;
using namespace std::chrono_literals;

class HostWorld : public FrontEnd {
 protected:
  void makeWorld(const std::string& name) {
    SaveData world;
    world.saveName = name;
    ASSERT_TRUE(SerializationManager::save(name, world));
  }
  // Frames at a real pace, as the child takes its time to load the world.
  template <class F>
  bool waitFor(F&& done) {
    // Clock time limits the wait, not a count of frames, because the child runs at its own speed.
    // done() is asked once more after the 60 seconds, so a condition met by the last frame still
    // counts.
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;) {
      if (done()) return true;
      frames(1);
      std::this_thread::sleep_for(5ms);
    }
    return done();
  }
  std::string listMessage() { return SavesMenuManager::instance->listMessage->text; }
  const std::string row = "Play/Canvas/List/Content/Shared";
};

TEST_F(HostWorld, TheWorldIsServedByAChildAndJoinedAndQuittingStopsItWithTheWorldSaved) {
  makeWorld("Shared");
  // Noted before hosting, so that a later time on the same file shows the server wrote it.
  auto written = fs::last_write_time(savePath("Shared"));
  open("Play");
  click(row + "/Host");
  ASSERT_TRUE(shown("Play/Canvas/HostName")) << "no name remembered: the screen asks for one";
  frames(1);
  type("Ada");
  press(engine::Key::Return);
  EXPECT_FALSE(shown("Play/Canvas/HostName"));
  EXPECT_EQ(engine::Preferences::getString(JoinMenu::namePrefName), "Ada");

  // Failed ends the wait too, so a server that cannot start is reported at once and not after the
  // full minute. The session may still be null while the server starts, hence the check before its
  // state is read.
  ASSERT_TRUE(waitFor([] {
    const ClientSession* s = ClientConnection::get().session();
    return HostedServer::get().state() == HostedServer::State::Failed ||
           (s && s->state() == ClientSession::State::Connected);
  })) << listMessage();
  ASSERT_EQ(HostedServer::get().state(), HostedServer::State::Joined) << HostedServer::get().message();
  EXPECT_EQ(listMessage(), "Joined the world \"Shared\" as player 1. Others join on port " +
                               std::to_string(HostedServer::get().port()) + ".");
  EXPECT_NE(HostedServer::get().port(), 0);
  EXPECT_TRUE(WorldLock::inUse("Shared")) << "the server holds the world while it runs";
  ASSERT_TRUE(waitFor([] { return ClientConnection::get().session()->roster().size() == 1; }));
  EXPECT_EQ(ClientConnection::get().session()->roster()[0].name, "Ada");

  // Quitting the game stops the server, which saves the world as it goes.
  runtime.reset();
  EXPECT_FALSE(WorldLock::inUse("Shared")) << "the server has ended";
  EXPECT_GT(fs::last_write_time(savePath("Shared")), written) << "the world was saved on stopping";
  // The test destroyed the fixture's runtime, so a new one takes its place and the member is not
  // left null after the body.
  runtime = std::make_unique<engine::Runtime>();
}

TEST_F(HostWorld, LeavingStopsTheServerAndAServerThatEndsBeforeListeningSaysWhy) {
  makeWorld("Shared");
  engine::Preferences::setString(JoinMenu::namePrefName, "Ada");
  open("Play");
  click(row + "/Host");
  // Failed also ends this wait; the session check below then stops the test and prints the list's
  // message.
  ASSERT_TRUE(waitFor([] { return HostedServer::get().state() != HostedServer::State::Starting; }));
  ClientSession* session = ClientConnection::get().session();
  ASSERT_TRUE(session) << listMessage();
  ASSERT_TRUE(waitFor([&] { return session->state() == ClientSession::State::Connected; }));
  session->leave();
  frames(1);
  EXPECT_EQ(HostedServer::get().state(), HostedServer::State::Idle) << "stopped and waited for";
  EXPECT_FALSE(WorldLock::inUse("Shared"));

  // This game holds the world now, so the server cannot take it: it says so and ends.
  ASSERT_TRUE(WorldLock::take("Shared"));
  click(row + "/Host");
  ASSERT_TRUE(waitFor([] { return HostedServer::get().state() == HostedServer::State::Failed; }));
  // Released only once the failure is seen: let go earlier, the child could still take the world
  // and start.
  WorldLock::release();
  EXPECT_NE(listMessage().find("The server for the world \"Shared\" ended before it listened: "), std::string::npos)
      << listMessage();
  EXPECT_NE(listMessage().find("another game"), std::string::npos) << listMessage();
}

}  // namespace
