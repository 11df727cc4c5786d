#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/child_process.h"
#include "engine/core/runtime.h"
#include "engine/core/system.h"

class ClientSession;

// A world served from this game ("Host" in the world list): ashgrove-server, from beside the game's
// executable, started for the world on a free port with this game's data folder and the player as the
// world's own player, then joined through the runtime's session once it listens. The server holds the
// world's lock while it runs. It is stopped with SIGTERM (which saves) and waited for when the play it
// was started for ends or the game quits.
class HostedServer : public engine::System {
 public:
  enum class State { Idle, Starting, Joined, Failed };
  static constexpr const char* programName = "ashgrove-server";
  static constexpr const char* listeningLine = "Listening on 0.0.0.0:";

  static HostedServer& get() { return engine::Runtime::current().service<HostedServer>(); }
  ~HostedServer() override;

  // Starts serving `world` for `playerName`, stopping a server started before; false when it cannot
  // start, with the reason in message().
  bool host(const std::string& world, const std::string& playerName);
  // Stops the server, if one runs, and waits until it has saved and ended.
  void stop();

  State state() const { return state_; }
  // For the player: what is happening, or why it failed.
  const std::string& message() const { return message_; }
  const std::string& world() const { return world_; }
  // The port it listens on, once it does.
  std::uint16_t port() const { return port_; }

  void beginFrame() override;

 private:
  void readOutput();
  void join();
  void fail(std::string message);

  std::unique_ptr<engine::ChildProcess> child_;
  State state_ = State::Idle;
  std::string world_, playerName_, message_;
  std::string lastComplaint_;  // the server's last "ashgrove-server: ..." line
  std::uint16_t port_ = 0;
  const ClientSession* session_ = nullptr;  // the session that joined it
};
