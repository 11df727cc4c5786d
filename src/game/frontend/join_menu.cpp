/*
 * Turns the two typed fields into a join request and shows, frame by frame, how the resulting
 * session stands. join() checks the address, the name and the content hash in that order, and
 * stores the fields and calls ClientConnection only when they pass. A failed check goes into
 * fieldError_, which update() shows ahead of the session's own message. The session is fetched
 * from ClientConnection at each use and may be null.
 */
#include "game/frontend/join_menu.h"

#include <cctype>
#include <stdexcept>

#include "engine/app/preferences.h"
#include "game/frontend/menu_manager.h"
#include "game/net/client_connection.h"
#include "game/net/client_world.h"
#include "game/net/content_hash.h"

namespace {

bool isOngoing(const ClientSession& session) {
  return session.state() == ClientSession::State::Connecting || session.state() == ClientSession::State::Connected;
}

std::string sentence(std::string text) {
  // toupper is undefined for negative values, which a plain char can hold for a non-ASCII byte,
  // hence the cast to unsigned char first.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

void JoinMenu::start() {
  if (joinButton) joinButton->onClick.add(lifetime(), [this] { join(); });
  if (backButton) backButton->onClick.add(lifetime(), [this] { back(); });
  for (engine::ui::InputField* field : {address.get(), playerName.get()})
    if (field) field->onSubmit.add(lifetime(), [this](const std::string&) { join(); });
}

void JoinMenu::onEnable() {
  // Only an empty field is filled, so text typed before the screen was hidden is still there when
  // it is shown again.
  if (address && address->text().empty()) address->setText(engine::Preferences::getString(addressPrefName));
  if (playerName && playerName->text().empty()) playerName->setText(engine::Preferences::getString(namePrefName));
  fieldError_.clear();
  // the keyboard goes to the first field still to fill
  if (address && address->text().empty()) address->activate();
  else if (playerName && playerName->text().empty()) playerName->activate();
}

void JoinMenu::update() {
  const ClientSession* session = ClientConnection::get().session();
  // The session stays Connected over many frames; entering_ lets ClientWorld::enter run on the
  // first of them only.
  if (session && session->state() == ClientSession::State::Connected && !entering_) {
    entering_ = true;
    ClientWorld::enter(*session);
  }
  // Ended means neither under way nor left by choice; such a session keeps its message on screen
  // in the error colour and the button reads "Try again".
  const bool ended = session && !isOngoing(*session) && session->state() != ClientSession::State::Left;
  if (joinLabel) joinLabel->text = ended ? "Try again" : "Join";
  if (!fieldError_.empty()) show(fieldError_, true);
  else if (session && session->state() != ClientSession::State::Left) show(session->message(), ended);
  else show("", false);
}

void JoinMenu::join() {
  const std::string typedAddress = address ? address->text() : "";
  const std::string name = playerName ? playerName->text() : "";
  std::string error;
  std::optional<ServerAddress> server = parseServerAddress(typedAddress, error);
  if (!server) {
    fieldError_ = sentence(error);
    return;
  }
  if (!isValidPlayerName(name)) {
    fieldError_ = playerNameRule;
    return;
  }
  std::uint64_t content = 0;
  try {
    content = contentHash();
  } catch (const std::runtime_error& e) {
    fieldError_ = std::string("The game's content cannot be read: ") + e.what();
    return;
  }
  fieldError_.clear();
  engine::Preferences::setString(addressPrefName, typedAddress);
  engine::Preferences::setString(namePrefName, name);
  ClientConnection::get().join(JoinRequest{*server, name, content, {}});
}

void JoinMenu::back() {
  if (ClientSession* session = ClientConnection::get().session(); session && isOngoing(*session)) session->leave();
  if (MenuManager::instance) MenuManager::instance->switchMode(MenuManager::screenModes::main);
}

void JoinMenu::show(const std::string& text, bool isError) {
  if (!status) return;
  status->text = text;
  status->color = isError ? errorColor : statusColor;
}
