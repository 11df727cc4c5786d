/*
 * Watches the client's session and, when it ends while a server's world is in play, shows a screen
 * with the reason and two ways on. The state is polled, not signalled, so update must run each
 * frame; it remembers the world it has answered for and shows the screen once for each.
 */
#include "app/ashgrove/connection_lost.h"

#include "app/ashgrove/message_screen.h"
#include "app/ashgrove/scene_failures.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "game/net/client_connection.h"
#include "game/net/client_world.h"

std::optional<std::string> ConnectionLost::failure() {
  const ClientSession* session = ClientConnection::get().session();
  if (!session) return std::nullopt;
  switch (session->state()) {
    case ClientSession::State::Refused:
    case ClientSession::State::Lost:
    case ClientSession::State::Failed: return session->message();
    default: return std::nullopt;
  }
}

void ConnectionLost::update() {
  ClientWorld* world = ClientWorld::instance.get();
  if (!world || shownIn_.get() == world) return;
  std::optional<std::string> why = failure();
  if (!why) return;
  shownIn_ = world;
  const ClientSession& session = *ClientConnection::get().session();
  // Captures nothing, so both buttons can keep a copy and run it long after update has returned.
  auto toMenu = [] { engine::Runtime::current().service<engine::SceneManager>().loadScene(SceneFailures::menuSceneIndex); };
  screen_ = MessageScreen::show(
      *why, "The session with " + session.server().text() + " has ended. The world goes on on the server.",
      {{"Try again",
        [toMenu] {
          // the Join screen shows the new session, and enters the world again once welcomed
          ClientConnection::get().rejoin();
          toMenu();
        }},
       {"Back to the menu", toMenu}});
}
