#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/net/net_host.h"
#include "engine/net/password_key.h"
#include "game/net/ask_guard.h"
#include "game/net/messages.h"
#include "game/persistence/save_data.h"
#include "game/persistence/scene/autosave.h"

class playerController;

struct CoopServerSettings {
  std::string world;
  std::uint16_t port = 27015;
  std::size_t maxPlayers = 8;
  // The player whose record is the world record's own (the one who hosts from the menu); none: nobody's.
  std::string hostName;
  std::optional<engine::net::PasswordKey> password;
  std::uint64_t contentHash = 0;
};

// The server's side of a co-op session over the world the game scene plays: clients say Hello and are
// welcomed or refused, each welcomed client gets a player made from the player template and driven by
// its inputs and living its own life (PlayerLife), and every player's record is kept in its own file beside the world's (the host's in the
// world's). The world and the player files are written at the autosave interval, when a player leaves,
// and when the server is asked to save.
class CoopServer {
 public:
  static constexpr const char* playerTemplatePath = "Templates/Player/Player";
  static constexpr float refusalDelaySeconds = 1;  // a wrong password waits this long for its answer
  static constexpr float welcomeWithinSeconds = 10;  // a peer's hello, challenge and proof, all told

  explicit CoopServer(CoopServerSettings settings);
  ~CoopServer();
  CoopServer(const CoopServer&) = delete;
  CoopServer& operator=(const CoopServer&) = delete;

  // Binds the port on every interface; false with the reason.
  bool listen(std::string& error);
  std::uint16_t port() const;
  // The game scene as its first frame left it, made the server's: the local player's spawner goes (no
  // player of this machine is ever made), its spawn points stay for the clients' players.
  void takeScene();
  // True once the world's restoration is done and players can be placed.
  bool sceneReady() const;

  // Handles what arrived, waiting up to `waitMs` for the first event.
  void service(std::uint32_t waitMs);
  // After the frame: the host's record follows its player, refusals due are sent, the autosave clock runs.
  void update(float seconds);
  // Writes the world and every player's file; false when any of them failed (each failure logged).
  bool saveAll();
  // Tells every client the server is going and lets them go.
  void shutdown();

  std::size_t playerCount() const;

 private:
  struct Client;

  void onReceived(engine::net::PeerId peer, const std::vector<std::uint8_t>& data);
  static SessionStage stageOf(const Client& client);
  // The player's name as the log shows it, or the peer's number before its Hello.
  static std::string who(const Client& client);
  void onHello(Client& client, const HelloMessage& hello);
  void onProof(Client& client, const ProofMessage& proof);
  // Relays a welcomed client's chat to every welcomed client under its name, within the chat rate.
  void onChat(Client& client, const ChatMessage& chat);
  void broadcast(const NetMessage& message);
  void welcome(Client& client);
  void refuse(Client& client, RefusalReason reason);
  void leave(engine::net::PeerId peer);
  void send(engine::net::PeerId peer, engine::net::Channel channel, const NetMessage& message);
  engine::Ref<playerController> spawnPlayer(const std::string& name, const std::shared_ptr<SaveData>& record);
  // The player's position, view and stats into its record.
  static void recordPlayer(Client& client);
  bool savePlayer(Client& client);
  Client* find(engine::net::PeerId peer);
  bool nameInUse(const std::string& name) const;

  CoopServerSettings settings_;
  std::unique_ptr<engine::net::NetHost> host_;
  std::vector<std::unique_ptr<Client>> clients_;
  std::vector<engine::Ref<engine::Object>> spawnPoints_;
  engine::Ref<engine::Object> waitingRoom_;  // inactive: a new player is stripped here before it wakes
  Autosave autosave_;
  double clock_ = 0;
  std::uint32_t nextPlayerId_ = 1;
};
