/*
 * Drops a client's connection twice and follows both ways out of the message that then appears:
 * one joins again and ends back in the world, the other ends in the main menu with no world left.
 * The server is a stub in the same process, so until() has to service it and update the
 * ConnectionLost under test between frames. The stub keeps the messages it received, and counting
 * the hellos among them tells a new join from none.
 */
#include "app/ashgrove/connection_lost.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "frontend_fixture.h"
#include "game/frontend/menu_manager.h"
#include "game/net/client_connection.h"
#include "game/net/client_world.h"
#include "support/stub_server.h"

namespace {

using testing_support::FrontEnd;

const std::string screen = "Message Screen/Panel";

// A client in the server's world, through the Join screen as a player gets there, and the server that
// lets it go.
class ConnectionLostInTheWorld : public FrontEnd {
 protected:
  void SetUp() override {
    // Each hello gets a welcome, so the second join succeeds in the same way as the first.
    server.onMessage = [&](PeerId peer, const NetMessage& m) {
      if (std::holds_alternative<HelloMessage>(m)) server.send(peer, WelcomeMessage{4, "Ashgrove Valley", 1, 0, 20});
    };
    ClientConnection::get().join(JoinRequest{{"127.0.0.1", server.host->port()}, "Ada", 0, {}});
    open("MainMenu");
  }
  // Frames, the stub and the watch over the session running between them, until `done`.
  template <class F>
  bool until(F&& done) {
    // The condition runs before each of up to 600 frames and once after the last, so it gets 601
    // turns at most.
    return framesUntil([&] {
      server.service();
      lost.update();
      return done();
    }, 600);
  }
  bool inTheWorld() {
    return until([] {
      const ClientSession* s = ClientConnection::get().session();
      return ClientWorld::instance && s && s->state() == ClientSession::State::Connected;
    });
  }
  void loseTheConnection() {
    server.host->disconnect(server.client, 0);
    // A failed ASSERT returns from this helper only; the test that called it runs on.
    ASSERT_TRUE(until([&] { return runtime->findByName("Message Screen") != nullptr; }));
  }

  StubServer server;
  ConnectionLost lost;
};

}  // namespace

TEST_F(ConnectionLostInTheWorld, TryAgainJoinsAndEntersOnceMoreAndBackGoesToTheMenu) {
  ASSERT_TRUE(inTheWorld());
  loseTheConnection();
  EXPECT_EQ(get<engine::ui::Text>(screen + "/Title").text, "Connection lost");
  EXPECT_EQ(ClientConnection::get().session()->state(), ClientSession::State::Lost);

  click(screen + "/Try again");
  EXPECT_EQ(ClientConnection::get().session()->state(), ClientSession::State::Connecting);
  ASSERT_TRUE(until([&] { return MenuManager::instance && MenuManager::instance->mode == MenuManager::screenModes::join; }))
      << "the Join screen shows the new try";
  ASSERT_TRUE(inTheWorld()) << "welcomed again, into the world again";
  EXPECT_EQ(server.all<HelloMessage>().size(), 2u);

  loseTheConnection();
  click(screen + "/Back to the menu");
  ASSERT_TRUE(until([&] { return MenuManager::instance != nullptr; }));
  EXPECT_EQ(MenuManager::instance->mode, MenuManager::screenModes::main);
  EXPECT_EQ(ClientWorld::instance, nullptr);
  EXPECT_EQ(server.all<HelloMessage>().size(), 2u) << "no new try";
}
