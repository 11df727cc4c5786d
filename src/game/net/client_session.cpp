/*
 * Runs the client's end of a session as a state machine that starts in Connecting and ends for
 * good in one of four closed states. `update` pulls transport events and hands them to the
 * `handle` overloads: transport event first, then decoded message, then game event. A connected
 * transport triggers the hello, a challenge is answered with a proof, and a welcome opens play.
 * `end` and `leave` are the ways out, and both do nothing once the session is closed, so the first
 * reason given is the one kept.
 */
#include "game/net/client_session.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "engine/core/log.h"
#include "game/persistence/serialization_manager.h"

namespace {

using engine::net::Channel;
using Clock = std::chrono::steady_clock;

constexpr const char* connectionLost = "Connection lost";

}  // namespace

const char* stateName(ClientSession::State state) {
  switch (state) {
    case ClientSession::State::Connecting: return "connecting";
    case ClientSession::State::Connected: return "connected";
    case ClientSession::State::Refused: return "refused";
    case ClientSession::State::Lost: return "lost";
    case ClientSession::State::Failed: return "failed";
    case ClientSession::State::Left: return "left";
  }
  // Reached only by a value outside the enum.
  return "failed";
}

std::string refusalText(RefusalReason reason, const std::string& name) {
  switch (reason) {
    case RefusalReason::Version: return "The server runs another version of Ashgrove";
    case RefusalReason::Content: return "The server's game content differs from yours (are the same mods on?)";
    case RefusalReason::NameInUse:
      return "The name " + SerializationManager::printableName(name) + " is in use on this server: choose another";
    case RefusalReason::Full: return "The server is full";
    case RefusalReason::Password: return "Wrong password";
    case RefusalReason::Flooding: return "Banned from this server for flooding it with messages";
  }
  // Also covers a reason value that the switch does not list.
  return "Refused by the server";
}

// Does not throw on failure: a bad name or a failed connect leaves the object in Failed with the
// reason in `message()`, so the caller has to look at the state. The name is tested before any
// connection is opened.
ClientSession::ClientSession(JoinRequest request, std::uint32_t timeoutMs)
    : request_(std::move(request)), timeoutMs_(timeoutMs), deadline_(Clock::now() + std::chrono::milliseconds(timeoutMs)) {
  if (!isValidPlayerName(request_.name)) {
    end(State::Failed, playerNameRule);
    return;
  }
  engine::net::HostLimits limits;
  limits.maxPeers = 1;
  limits.timeoutMs = timeoutMs;
  std::string error;
  host_ = engine::net::NetHost::connect(request_.server.host, request_.server.port, limits, error);
  if (!host_) {
    end(State::Failed, "Cannot join " + request_.server.text() + ": " + error);
    return;
  }
  message_ = "Connecting to " + request_.server.text() + "...";
  engine::Log::info("Connecting to " + request_.server.text() + " as " +
                    SerializationManager::printableName(request_.name));
}

ClientSession::~ClientSession() { leave(); }

// `waitMs` is spent on the first event only; after that the queue is drained without waiting. The
// loop tests the host and the state again each time round, because handling an event can end the
// session or even drop the host.
void ClientSession::update(std::uint32_t waitMs) {
  while (host_ && (state_ == State::Connecting || state_ == State::Connected))
    if (auto event = host_->service(waitMs)) handle(*event), waitMs = 0;
    else break;
  // The transport notices a silent server itself; a server that connects and never answers the hello
  // is noticed here.
  if (state_ == State::Connecting && Clock::now() > deadline_) end(State::Lost, connectionLost);
}

// Goes out on the unreliable channel, and an empty buffer sends nothing.
void ClientSession::sendInput(const PredictionBuffer& prediction) {
  if (state_ != State::Connected) return;
  InputMessage inputs = prediction.latestInputs();
  if (!inputs.frames.empty()) send(Channel::Unreliable, inputs);
}

// The sender is left empty and the line is not added to `chat_` here: that list grows only by what
// the server sends.
bool ClientSession::say(const std::string& text) {
  if (state_ != State::Connected || !isValidChatText(text)) return false;
  send(Channel::Reliable, ChatMessage{text, {}});
  return true;
}

// The destructor calls this too, so it has to be harmless on a session that has already ended.
void ClientSession::leave() {
  if (state_ != State::Connecting && state_ != State::Connected) return;
  state_ = State::Left;
  message_ = "Left the server";
  engine::Log::info("Left " + request_.server.text());
  // Before the transport is up there is no peer to take a goodbye. Once `greeted_` is set the host
  // is kept until the session is destroyed, so the calls below can rely on it.
  if (!greeted_) return;
  send(Channel::Reliable, ByeMessage{});
  host_->disconnect(peer_, 0);
  host_->service(0);  // the goodbye goes out before the host may be gone
}

void ClientSession::handle(const engine::net::NetEvent& event) {
  switch (event.kind) {
    case engine::net::NetEvent::Kind::Connected:
      peer_ = event.peer;
      greeted_ = true;
      // The time spent connecting does not count against the server's answer: the hello gets a
      // full timeout of its own.
      deadline_ = Clock::now() + std::chrono::milliseconds(timeoutMs_);
      send(Channel::Reliable, HelloMessage{protocolVersion, request_.contentHash, request_.name});
      return;
    case engine::net::NetEvent::Kind::Disconnected: end(State::Lost, connectionLost); return;
    case engine::net::NetEvent::Kind::Received: {
      std::string why;
      // No value means the bytes could not be decoded, and `why` then holds the reason for the
      // log.
      std::optional<NetMessage> message = decodeMessage(event.data, why);
      if (!message) {
        engine::Log::warning("Malformed packet from " + request_.server.text() + " (kind " +
                             std::to_string(event.data.empty() ? 0 : event.data[0]) + ", " +
                             std::to_string(event.data.size()) + " bytes): " + why);
        end(State::Lost, connectionLost);
        return;
      }
      handle(*message);
      return;
    }
  }
}

void ClientSession::handle(const NetMessage& message) {
  // Taken before the visit, because the branches below change `state_`.
  const bool joining = state_ == State::Connecting, playing = state_ == State::Connected;
  bool expected = true;
  std::visit(
      [&](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, ChallengeMessage>) {
          // Assigns and tests in one go: out of its stage, the message leaves `expected` false and
          // is dealt with after the visit.
          if (!(expected = joining)) return;
          if (!request_.password) {
            end(State::Failed, "This server needs a password");
            return;
          }
          std::string error;
          // The source runs inside this call and may take its time. The deadline is set again only
          // after it returns, so that time is not held against the server.
          std::optional<engine::net::PasswordKey> key = request_.password(m.salt, error);
          if (!key) {
            end(State::Failed, "The password cannot be used: " + error);
            return;
          }
          send(Channel::Reliable, ProofMessage{key->prove(m.nonce)});
          // a wrong password is answered a second late: waiting for it is not a lost connection
          deadline_ = Clock::now() + std::chrono::milliseconds(timeoutMs_);
        } else if constexpr (std::is_same_v<M, WelcomeMessage>) {
          if (!(expected = joining)) return;
          // Stored before the state turns Connected, since `welcome()` is valid only from then on.
          welcome_ = m;
          state_ = State::Connected;
          message_ = "Joined the world " + SerializationManager::printableName(m.world) + " as player " +
                     std::to_string(m.playerId);
          engine::Log::info(message_ + " on " + request_.server.text());
        } else if constexpr (std::is_same_v<M, RefusedMessage>) {
          if (!(expected = joining)) return;
          end(State::Refused, refusalText(m.reason, request_.name));
        } else if constexpr (std::is_same_v<M, SnapshotMessage>) {
          // One overtaking the welcome on the other channel is dropped: the next one comes in 50 ms.
          if (!playing || !snapshots_.receive(m)) return;
          // Only a snapshot the receiver took is acknowledged, and the acknowledgement goes out
          // before the callback runs.
          send(Channel::Unreliable, AckMessage{snapshots_.newestTick()});
          if (onSnapshot) onSnapshot(m);
        } else if constexpr (std::is_same_v<M, ByeMessage>) {
          end(State::Lost, connectionLost);
        } else if constexpr (std::is_same_v<M, EventMessage>) {
          if ((expected = playing)) handle(m);
        } else if constexpr (std::is_same_v<M, ChatMessage>) {
          if ((expected = playing)) hear(m);
        } else {
          expected = false;  // what only a client sends
        }
      },
      message);
  if (!expected) {
    // the variant lists the messages in the order of their kinds, from 1
    engine::Log::warning("Unexpected message from " + request_.server.text() + " (kind " +
                         std::to_string(message.index() + 1) + ")");
    // Does nothing when a branch above has already ended the session.
    end(State::Lost, connectionLost);
  }
}

void ClientSession::handle(const EventMessage& event) {
  // The scene's other events are the play's that joins them; the session keeps who is there and what
  // its player carries.
  if (event.kind == EventKind::Inventory) inventory_ = event.inventory;
  // Looked up for all kinds of event, but used only by the two below.
  auto listed = std::find_if(roster_.begin(), roster_.end(), [&](const RosterEntry& e) { return e.id == event.actor; });
  if (event.kind == EventKind::Joined) {
    // A second Joined for a listed id renames the entry, so an id never appears twice. A Left for
    // an unknown id changes nothing.
    if (listed != roster_.end()) listed->name = event.text;
    else roster_.push_back({event.actor, event.text});
  } else if (event.kind == EventKind::Left && listed != roster_.end()) {
    roster_.erase(listed);
  }
}

void ClientSession::hear(const ChatMessage& chat) {
  // Counted up before use, so the first line is number 1. After 51 lines with 50 kept, numbers 2
  // to 51 remain: a reader can tell new lines by number even though positions shift.
  chat_.push_back({++chatHeard_, chat.from, chat.text});
  if (chat_.size() > keptChatLines) chat_.pop_front();
}

void ClientSession::send(Channel channel, const NetMessage& message) {
  std::string bytes = encodeMessage(message);
  // The view points into `bytes`, which lives until this function returns.
  host_->send(peer_, channel, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Must also work from the constructor, where there may be no host yet. The state changes before
// the transport is touched.
void ClientSession::end(State state, std::string message) {
  if (state_ != State::Connecting && state_ != State::Connected) return;
  state_ = state;
  message_ = std::move(message);
  engine::Log::warning((state == State::Refused ? "Refused by " + request_.server.text()
                                                : "The session with " + request_.server.text() + " ended") +
                       ": " + message_);
  if (host_ && greeted_) {
    host_->disconnect(peer_, 0);
    // Gives the transport a turn to send the disconnect, as `update` no longer services the host
    // in a closed state.
    host_->service(0);
  }
  if (!greeted_) host_.reset();  // no connection attempt goes on behind the player's back
}
