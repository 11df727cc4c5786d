/*
 * Checks the chat line and the player list of the co-op HUD in two ways, both fed by a Crowd, a
 * stub server with three players. The CoopHud tests load the game scene, send keys and text to the
 * input service, and read the widgets and the messages that reach the stub. The screenshot test
 * starts this program again under a virtual display, where CoopHudWindow draws the same HUD and
 * saves two pictures, and then judges their pixels. In both, the stub has to be serviced between
 * frames for messages to move.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/ui/input_field.h"
#include "game/integration/game_scene_fixture.h"
#include "game/player/chat_box.h"
#include "game/net/client_connection.h"
#include "game/player/player_list.h"
#include "support/picture.h"
#include "support/process.h"
#include "support/scene_window.h"
#include "support/stub_server.h"

// The co-op HUD of the game scene, fed by the runtime's session with a server: the chat line and the
// list of players.

namespace {

using namespace testing_support;
namespace fs = std::filesystem;
// Set for the second run of the program, where it holds the folder for the pictures. Without it
// the drawing test skips itself.
constexpr const char* shotsVariable = "ASHGROVE_COOP_HUD_SHOTS";

// A server stub whose world has three players; the client joining is Ada, player 3.
struct Crowd {
  StubServer server;
  Crowd() {
    // The handler captures this, so a Crowd has to stay where it was constructed.
    server.onMessage = [this](PeerId peer, const NetMessage& m) {
      if (!std::holds_alternative<HelloMessage>(m)) return;
      server.send(peer, WelcomeMessage{3, "Meadow", 1, 12, 20});
      // The ids are out of order on purpose: the list is expected as Bea, Cy, Ada, the order of
      // joining, whereas sorting by id would put Ada (3) before Cy (5).
      for (auto [id, name] : {std::pair{1u, "Bea"}, {5u, "<color=red>Cy</color>"}, {3u, "Ada"}})
        server.send(peer, EventMessage{.kind = EventKind::Joined, .actor = id, .text = name});
    };
  }
  // Joins the stub and runs `frame` until the whole roster is known.
  template <class Frame>
  bool join(Frame frame) {
    ClientSession& session = ClientConnection::get().join(JoinRequest{{"127.0.0.1", server.host->port()}, "Ada", 0, {}});
    // Stops after 600 rounds if the roster stays short, and the return value then tells the caller
    // that joining failed.
    for (int i = 0; i < 600 && session.roster().size() < 3; ++i) {
      server.service();
      frame();
    }
    return session.roster().size() == 3;
  }
  void say(const std::string& from, const std::string& text) { server.send(server.client, ChatMessage{text, from}); }
};

class CoopHud : public GameScene {
 protected:
  void SetUp() override {
    enter("Meadow");
    ASSERT_TRUE(finishLoading());
    engine::Object& hud = *player().object().find("HUD");
    chat = hud.find("Chat")->get<ChatBox>();
    list = hud.find("Players")->get<PlayerList>();
    ASSERT_TRUE(chat && list);
  }
  // The stub is serviced before each frame, so what it sends can be picked up by that frame or a
  // later one. This is why tests wait a few frames after a message.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      crowd.server.service();
      frame();
    }
  }
  void press(engine::Key key) {
    pressKey(key);
    frames(1);
  }
  engine::Input& input() { return runtime->service<engine::Input>(); }

  Crowd crowd;
  ChatBox* chat = nullptr;
  PlayerList* list = nullptr;
};

TEST_F(CoopHud, ChatOpensOnTTakesTheKeysFromPlaySendsOnReturnAndClosesOnEscape) {
  press(engine::Key::T);
  EXPECT_FALSE(chat->isOpen()) << "a world played alone has no chat";
  ASSERT_TRUE(crowd.join([&] { frame(); }));

  crowd.say("Bea", "<b>over here</b>");
  frames(3);
  ASSERT_TRUE(chat->lines->object().activeInHierarchy());
  EXPECT_EQ(chat->lines->text, "Bea: <b>over here</b>");
  EXPECT_FALSE(chat->lines->richText) << "what players type is never read as markup";

  press(engine::Key::T);
  ASSERT_TRUE(chat->isOpen());
  EXPECT_TRUE(chat->field->isFocused());
  // W goes down while the line is open, to show that play does not see it. It is released again
  // before the line closes, or it would count as held once play has the keys back.
  input().keyChanged(engine::Key::W, true);
  input().textTyped("on my way");
  frames(1);
  EXPECT_FALSE(input().getKey(engine::Key::W)) << "no key reaches play while the line is open";
  input().keyChanged(engine::Key::W, false);
  EXPECT_EQ(chat->field->text(), "on my way") << "the T that opened it is not typed";
  press(engine::Key::Return);
  EXPECT_FALSE(chat->isOpen());
  frames(3);
  ASSERT_EQ(crowd.server.all<ChatMessage>().size(), 1u);
  // The client leaves the sender empty; the chat that came from Bea above had its name filled in
  // by the stub.
  EXPECT_EQ(crowd.server.all<ChatMessage>()[0], (ChatMessage{"on my way", ""})) << "the server names the sender";

  press(engine::Key::T);
  input().textTyped("never mind");
  frames(1);
  press(engine::Key::Escape);
  EXPECT_FALSE(chat->isOpen());
  frames(3);
  EXPECT_EQ(crowd.server.all<ChatMessage>().size(), 1u) << "Escape sends nothing";

  // The time is cut short so that twenty frames are enough to outlast it.
  chat->showSeconds = 0.2f;
  frames(20);
  EXPECT_FALSE(chat->lines->object().activeInHierarchy()) << "heard lines go after a while";
}

TEST_F(CoopHud, TabShowsThePlayersOfTheSessionWithThisOneMarkedAndLeavesThePointerBe) {
  input().keyChanged(engine::Key::Tab, true);
  frames(1);
  EXPECT_FALSE(list->panel->activeSelf()) << "no list in a world played alone";
  input().keyChanged(engine::Key::Tab, false);
  ASSERT_TRUE(crowd.join([&] { frame(); }));

  // Taken after joining and before Tab goes down, so that only the effect of Tab in a session is
  // compared.
  const engine::CursorLockMode pointer = input().cursorLock;
  input().keyChanged(engine::Key::Tab, true);
  frames(1);
  ASSERT_TRUE(list->panel->activeSelf());
  EXPECT_EQ(input().cursorLock, pointer) << "in a session Tab is the list's, not the pointer's";
  EXPECT_EQ(list->title->text, "Players: 3");
  EXPECT_EQ(list->names->text, "Bea\n<color=red>Cy</color>\nAda  (you)");
  EXPECT_FALSE(list->names->richText);

  // Tab is still held: the names must change in the open list, without it being closed and opened
  // again.
  crowd.server.send(crowd.server.client, EventMessage{.kind = EventKind::Left, .actor = 5, .text = "<color=red>Cy</color>"});
  frames(3);
  EXPECT_EQ(list->names->text, "Bea\nAda  (you)");
  input().keyChanged(engine::Key::Tab, false);
  frames(1);
  EXPECT_FALSE(list->panel->activeSelf());
}

// shaded() doubles this sum and compares it with the one at x = 1000 in the same row. With 400
// there, a point of 150 is shaded, as 300 is less than 400, and a point of 200 is not.
int brightness(Pixel p) { return p.r + p.g + p.b; }
// Well darker than the grass beside it, as a panel over the meadow is.
bool shaded(const Picture& pic, int x, int y) { return brightness(pic.at(x, y)) * 2 < brightness(pic.at(1000, y)); }

TEST(CoopHudScreenshot, ThePlayerListOverTheHeardChatThenTheChatLineBeingTyped) {
  if (!haveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no display to draw on";
  TempDir dir;
  // The filter matches the drawing test alone. If it took in this one too, the child would start a
  // child of its own.
  Outcome drawn = rerunUnderXvfb("CoopHudWindow.*", shotsVariable, dir.path);
  ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
  auto white = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };

  Picture players(fs::path(dir.path) / "players.png");
  ASSERT_TRUE(players.loaded()) << drawn.output;
  // The list's panel at the top middle with its gold title and white names, the heard lines at the
  // bottom left.
  EXPECT_TRUE(shaded(players, 560, 370)) << "the list's panel " << players.at(560, 370);
  // Gold is told from white by its blue, which must be low while red and green are high.
  EXPECT_TRUE(players.any(440, 110, 640, 145, [](Pixel p) { return p.r > 180 && p.g > 140 && p.b < 120; })) << "title";
  EXPECT_TRUE(players.any(440, 160, 640, 260, white)) << "names";
  EXPECT_TRUE(players.any(20, 440, 400, 528, white)) << "heard lines";

  Picture chat(fs::path(dir.path) / "chat.png");
  ASSERT_TRUE(chat.loaded()) << drawn.output;
  EXPECT_TRUE(shaded(chat, 500, 552)) << "the chat's field " << chat.at(500, 552);
  EXPECT_TRUE(chat.any(30, 540, 300, 565, white)) << "the typed text";
  EXPECT_FALSE(shaded(chat, 560, 370)) << "no list while typing " << chat.at(560, 370);
}

// The drawing half, run by the test above; on its own it has nothing to do.
TEST(CoopHudWindow, DrawTheChatAndThePlayers) {
  const char* out = std::getenv(shotsVariable);
  if (!out) GTEST_SKIP() << "draws only when started by CoopHudScreenshot";
  engine::Log::setEchoToStderr(false);
  SceneWindow window({.width = 1280, .height = 720, .title = "Co-op HUD"});
  ASSERT_TRUE(window.opened()) << window.error();
  engine::Application::setPersistentDataPath(out);
  ASSERT_TRUE(enterWorld("Meadow"));
  window.load(1, gameSceneName, "Scenes/Game");
  // Waits for the loading screen to go, for at most 200 frames, as it would otherwise cover the
  // HUD in the pictures.
  for (int i = 0; i < 200 && !(SaveLoadManager::instance && SaveLoadManager::instance->loadingScreen &&
                               !SaveLoadManager::instance->loadingScreen->enabled());
       ++i)
    window.frame(0.1f);
  Crowd crowd;
  ASSERT_TRUE(crowd.join([&] { window.frame(0.05f); }));
  crowd.say("Bea", "Zombies by the gas station");
  crowd.say("<color=red>Cy</color>", "<b>Coming</b>, bring the axe");
  for (int i = 0; i < 3; ++i) crowd.server.service(), window.frame();

  engine::Input& input = window.runtime().service<engine::Input>();
  input.keyChanged(engine::Key::Tab, true);
  window.frames(3);
  ASSERT_TRUE(window.screenshot(fs::path(out) / "players.png"));
  // Tab is let go before the chat is opened, as the second picture must show no list.
  input.keyChanged(engine::Key::Tab, false);
  window.frame();

  input.keyChanged(engine::Key::T, true);
  window.frame();
  // T is down for one frame and released before the text is typed, so that the field is open by
  // then and receives it.
  input.keyChanged(engine::Key::T, false);
  window.frames(2);
  input.textTyped("On my way");
  window.frames(2);
  ASSERT_TRUE(window.screenshot(fs::path(out) / "chat.png"));
}

}  // namespace
