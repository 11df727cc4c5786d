#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/net_host.h"
#include "engine/net/password_key.h"
#include "game/net/messages.h"
#include "game/net/prediction.h"
#include "game/net/server_address.h"
#include "game/net/snapshot_receiver.h"

// The key for a server's salt, asked for only when the server challenges; none, with `error` saying why,
// when there is no password to give. So a password is read or typed once and never kept.
using PasswordSource =
    std::function<std::optional<engine::net::PasswordKey>(const engine::net::PasswordSalt& salt, std::string& error)>;

constexpr const char* playerNameRule = "A player name is 1 to 24 characters, without control characters";

struct JoinRequest {
  ServerAddress server;
  std::string name;
  std::uint64_t contentHash = 0;
  PasswordSource password;  // empty: the player gave none
};

// A player in the world, as the server's joined events name them.
struct RosterEntry {
  std::uint32_t id = 0;  // the player id of its Welcome
  std::string name;
  bool operator==(const RosterEntry&) const = default;
};

// A line of chat as the server relayed it, numbered from 1 in the order heard.
struct ChatLine {
  std::uint64_t number = 0;
  std::string from, text;
};

// A client's session with a co-op server: it connects, says hello, proves the password when challenged,
// and once welcomed sends the player's inputs and acknowledges the snapshots it applies. Every message from
// the server is decoded and checked before it is acted on; one that is malformed or out of place ends the
// session, as a lost connection does.
class ClientSession {
 public:
  enum class State { Connecting, Connected, Refused, Lost, Failed, Left };
  // Waits longer than this, on the transport or for the server's answer to the hello, are a lost connection.
  static constexpr std::uint32_t defaultTimeoutMs = 10000;

  explicit ClientSession(JoinRequest request, std::uint32_t timeoutMs = defaultTimeoutMs);
  ~ClientSession();

  // Handles everything the server sent since the last call, waiting up to `waitMs` for the first of it.
  // Call once a frame.
  void update(std::uint32_t waitMs = 0);
  // The newest input frames, once welcomed.
  void sendInput(const PredictionBuffer& prediction);
  // Sends a line of chat; false, with nothing sent, when not in play or the text is no chat's.
  bool say(const std::string& text);
  // Says goodbye and closes the connection.
  void leave();

  State state() const { return state_; }
  // For the player: what is happening, or why it ended.
  const std::string& message() const { return message_; }
  const JoinRequest& request() const { return request_; }
  const ServerAddress& server() const { return request_.server; }
  const std::string& playerName() const { return request_.name; }
  // What the server said on welcoming this client (valid while Connected).
  const WelcomeMessage& welcome() const { return welcome_; }
  const SnapshotReceiver& snapshots() const { return snapshots_; }
  // Who is in the world, this client's own player among them, in the order they came.
  const std::vector<RosterEntry>& roster() const { return roster_; }
  // The newest chat heard, oldest first; at most `keptChatLines` of it.
  const std::deque<ChatLine>& chat() const { return chat_; }
  static constexpr std::size_t keptChatLines = 50;
  // The newest inventory of this client's player the server told; none before it did.
  const std::optional<NetInventory>& inventory() const { return inventory_; }

  // Each snapshot applied, after its view is the receiver's newest: where the scene reconciles its
  // prediction and feeds its interpolation.
  std::function<void(const SnapshotMessage& snapshot)> onSnapshot;

 private:
  void handle(const engine::net::NetEvent& event);
  void handle(const NetMessage& message);
  void handle(const EventMessage& event);
  void hear(const ChatMessage& chat);
  void send(engine::net::Channel channel, const NetMessage& message);
  // Ends the session in `state` with `message` told to the player and logged.
  void end(State state, std::string message);

  JoinRequest request_;
  std::unique_ptr<engine::net::NetHost> host_;
  engine::net::PeerId peer_ = 0;
  State state_ = State::Connecting;
  std::string message_;
  bool greeted_ = false;  // the transport is up and the hello is sent
  std::uint32_t timeoutMs_;
  std::chrono::steady_clock::time_point deadline_;
  WelcomeMessage welcome_;
  SnapshotReceiver snapshots_;
  std::vector<RosterEntry> roster_;
  std::deque<ChatLine> chat_;
  std::uint64_t chatHeard_ = 0;
  std::optional<NetInventory> inventory_;
};

const char* stateName(ClientSession::State state);

// What the player reads for the server's `reason`; `name` is the name this client asked for.
std::string refusalText(RefusalReason reason, const std::string& name);
