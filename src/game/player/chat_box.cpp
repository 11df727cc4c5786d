/*
 * Copies new chat lines from the running session into a short timed list, joins those still fresh
 * into one text, and opens or closes the typing field. A submitted line goes to the session and
 * not into the list, so it shows here once the session's chat holds it.
 */
#include "game/player/chat_box.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/net/client_connection.h"
#include "game/player/pause_menu.h"

void ChatBox::start() {
  if (field) {
    field->onSubmit.add(lifetime(), [](const std::string& text) {
      if (ClientSession* session = ClientConnection::playing()) session->say(text);
    });
    field->onEndEdit.add(lifetime(), [this](const std::string&) { close(); });
    field->object().setActive(false);
  }
  if (lines) lines->object().setActive(false);
}

void ChatBox::update() {
  ClientSession* session = ClientConnection::playing();
  if (session != session_) {
    // Another session's lines must not be measured against the old number: with lastHeard_ left at
    // 40, its lines numbered 1 to 40 would be skipped.
    session_ = session;
    heard_.clear();
    lastHeard_ = 0;
  }
  if (!session) {
    if (open_) close();
    if (lines) lines->object().setActive(false);
    return;
  }
  const float now = engine::Time::unscaledTime();
  for (const ChatLine& line : session->chat()) {
    if (line.number <= lastHeard_) continue;
    lastHeard_ = line.number;
    heard_.push_back({line.from.empty() ? line.text : line.from + ": " + line.text, now});
    if (heard_.size() > shownLines) heard_.pop_front();
  }
  const bool paused = PauseMenu::instance && PauseMenu::instance->isOpen();
  if (!open_ && !paused && runtime().service<engine::Input>().getKeyDown(openKey)) open();

  // While typing, the recent lines stay; otherwise each goes after a few seconds.
  std::string text;
  // Expired lines stay in heard_, so opening the field brings back up to eight of them.
  for (const Heard& h : heard_)
    if (open_ || now - h.at < showSeconds) text += (text.empty() ? "" : "\n") + h.line;
  if (lines) {
    lines->text = text;
    lines->object().setActive(!text.empty());
  }
}

void ChatBox::open() {
  if (!field) return;
  open_ = true;
  field->setText("");
  field->object().setActive(true);
  startRoutine(focusNextFrame());
}

engine::Routine ChatBox::focusNextFrame() {
  // Next frame: the T that opened the line is not its first letter.
  co_await engine::nextFrame();
  if (open_ && field) field->activate();
}

void ChatBox::close() {
  open_ = false;
  if (!field) return;
  field->deactivate();
  field->object().setActive(false);
}
