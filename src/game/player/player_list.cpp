/*
 * Hides the roster panel at start, then each frame shows it only while a session is playing and
 * the key is held, rebuilding its text from the session every time.
 */
#include "game/player/player_list.h"

#include "engine/input/input.h"
#include "game/net/client_connection.h"

void PlayerList::start() {
  if (panel) panel->setActive(false);
}

void PlayerList::update() {
  const ClientSession* session = ClientConnection::playing();
  // Being true also guarantees a non-null session for the lines below.
  const bool shown = session && runtime().service<engine::Input>().getKey(showKey);
  if (panel) panel->setActive(shown);
  if (!shown) return;
  const auto& roster = session->roster();
  if (title) title->text = "Players: " + std::to_string(roster.size());
  if (!names) return;
  std::string text;
  for (const RosterEntry& player : roster)
    text += (text.empty() ? "" : "\n") + player.name + (player.id == session->welcome().playerId ? "  (you)" : "");
  names->text = text;
}
