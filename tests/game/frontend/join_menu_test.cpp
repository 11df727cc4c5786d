/*
 * Plays the join screen against a stub server inside the test: an address and a name go in, and
 * the status line, the button's label, the stored preferences and the client session are read
 * back. Each test scripts the server's replies through onMessage before it joins. The stub answers
 * when service() is called, so the waits call it between frames; a wait without it would get no
 * reply.
 */
#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "frontend_fixture.h"
#include "game/frontend/join_menu.h"
#include "game/frontend/menu_manager.h"
#include "game/net/client_connection.h"
#include "game/net/client_world.h"
#include "support/stub_server.h"

namespace {

using testing_support::FrontEnd;

const std::string screen = "MainMenu/MenuCanvas/JoinScreen";

class JoinScreen : public FrontEnd {
 protected:
  JoinMenu& menu() { return get<JoinMenu>(screen); }
  engine::ui::InputField& field(const std::string& name) { return get<engine::ui::InputField>(screen + "/" + name); }
  const engine::ui::Text& status() { return get<engine::ui::Text>(screen + "/Status"); }
  std::string joinLabel() { return get<engine::ui::Text>(screen + "/Join/Label").text; }
  // Frames, with the stub answering between them, until the status reads `text`.
  bool statusBecomes(const std::string& text) {
    return framesUntil([&] {
      server.service();
      return status().text == text;
    }, 300);
  }
  void openJoin() {
    open("MainMenu");
    click("MainMenu/MenuCanvas/MainScreen/Join");
  }
  // The port is asked of the running stub, so the address fits whichever port it holds.
  std::string here() const { return "127.0.0.1:" + std::to_string(server.host->port()); }

  StubServer server;
};

}  // namespace

TEST_F(JoinScreen, TypedAddressAndNameJoinAreRememberedAndNeverReachPlay) {
  // Only the hello is answered. The 3 and the world's name in the welcome are what the status line
  // must repeat below.
  server.onMessage = [&](PeerId peer, const NetMessage& m) {
    if (std::holds_alternative<HelloMessage>(m)) server.send(peer, WelcomeMessage{3, "Ashgrove Valley", 1, 12, 20});
  };
  openJoin();
  EXPECT_EQ(MenuManager::instance->mode, MenuManager::screenModes::join);
  EXPECT_FALSE(shown("MainMenu/MenuCanvas/MainScreen"));
  ASSERT_TRUE(field("Address").isFocused()) << "the keyboard goes to the empty address";

  engine::Input& input = runtime->service<engine::Input>();
  // W is reported as held before the typing starts; with the focus in a field, getKey must hide it
  // from play.
  input.keyChanged(engine::Key::W, true);
  type(here());
  EXPECT_FALSE(input.getKey(engine::Key::W)) << "a key typed into the field is not play's";
  input.keyChanged(engine::Key::W, false);
  press(engine::Key::Return);
  // Return in the address field submits the whole form, which stops at the empty name before it
  // connects.
  EXPECT_EQ(status().text, playerNameRule) << "no name yet";
  field("Name").activate();  // as a click on it does
  type("Ada");
  press(engine::Key::Return);

  ASSERT_TRUE(statusBecomes("Joined the world \"Ashgrove Valley\" as player 3")) << status().text;
  EXPECT_EQ(server.all<HelloMessage>().at(0).name, "Ada");
  EXPECT_EQ(engine::Preferences::getString(JoinMenu::addressPrefName), here());
  EXPECT_EQ(engine::Preferences::getString(JoinMenu::namePrefName), "Ada");

  // Welcomed, the client goes into the server's world; leaving it for the menu leaves the server.
  ASSERT_TRUE(framesUntil([&] {
    server.service();
    return ClientWorld::instance != nullptr;
  }, 300));
  EXPECT_EQ(runtime->service<engine::SceneManager>().activeSceneName(), "Game");
  open("MainMenu");
  EXPECT_EQ(ClientConnection::get().session()->state(), ClientSession::State::Left);
  // The session counts as left at once, but the goodbye still has to travel, so the stub is served
  // until it has come.
  EXPECT_TRUE(framesUntil([&] {
    server.service();
    return server.all<ByeMessage>().size() == 1;
  }, 300));
  EXPECT_TRUE(shown("MainMenu/MenuCanvas/MainScreen"));
  click("MainMenu/MenuCanvas/MainScreen/Join");
  // The reopened screen fills both fields from what the join stored, and the old status is gone.
  EXPECT_EQ(field("Address").text(), here());
  EXPECT_EQ(field("Name").text(), "Ada");
  EXPECT_EQ(status().text, "");
}

TEST_F(JoinScreen, ABadFieldARefusalAndALostConnectionAreToldWithAWayToTryAgain) {
  engine::Preferences::setString(JoinMenu::namePrefName, "Ada");
  openJoin();
  // Port 0 lies just below the allowed range. It is refused before a connection is tried, as the
  // null session shows.
  field("Address").setText("host:0");
  click(screen + "/Join");
  EXPECT_EQ(status().text, "The port \"0\" is not a number from 1 to 65535");
  EXPECT_EQ(status().color, menu().errorColor);
  EXPECT_EQ(ClientConnection::get().session(), nullptr);

  server.onMessage = [&](PeerId peer, const NetMessage& m) {
    if (!std::holds_alternative<HelloMessage>(m)) return;
    server.send(peer, RefusedMessage{RefusalReason::NameInUse});
    // Dropped after the refusal is sent, so the client meets both a reason and a lost connection;
    // the reason must win.
    server.host->disconnect(peer, 0);
  };
  field("Address").setText(here());
  click(screen + "/Join");
  ASSERT_TRUE(statusBecomes("The name \"Ada\" is in use on this server: choose another")) << status().text;
  EXPECT_EQ(status().color, menu().errorColor);
  EXPECT_EQ(joinLabel(), "Try again");

  // The same drop without a refusal before it, which leaves the plain lost connection to be told.
  server.onMessage = [&](PeerId peer, const NetMessage& m) {
    if (std::holds_alternative<HelloMessage>(m)) server.host->disconnect(peer, 0);
  };
  click(screen + "/Join");
  // A new attempt puts the label back to Join until it fails as well.
  EXPECT_EQ(joinLabel(), "Join");
  ASSERT_TRUE(statusBecomes("Connection lost")) << status().text;
  EXPECT_EQ(joinLabel(), "Try again");
}
