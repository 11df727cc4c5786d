#pragma once
#include <chrono>
#include <memory>
#include <optional>

#include "engine/core/runtime.h"
#include "engine/core/system.h"
#include "game/net/client_session.h"

// The runtime's one session with a co-op server, kept across scene loads and updated at the start of every
// frame, so the menu that joins and the play that follows see the same session.
class ClientConnection : public engine::System {
 public:
  static ClientConnection& get() { return engine::Runtime::current().service<ClientConnection>(); }

  // Leaves the session there was and starts joining as `request` says.
  ClientSession& join(JoinRequest request);
  // Joins the server of the last session again, as the same player. Only after a join.
  ClientSession& rejoin() { return join(session_->request()); }
  // None before the first join.
  ClientSession* session() const { return session_.get(); }
  // Counts the joins, so that what belongs to one session can tell it from the next.
  std::uint64_t joinCount() const { return joins_; }
  // The session of the running runtime once welcomed; none otherwise (a world played alone makes none).
  static ClientSession* playing();

  // While joining, a frame waits a little for the server's answer: the handshake is then a few frames
  // long even where frames take no time, as headless ones do.
  static constexpr std::uint32_t joiningWaitMs = 5;

  // A stall longer than this is not caught up by the real-time pace.
  static constexpr std::chrono::milliseconds mostBehind{250};

  void beginFrame() override;

 private:
  // A welcomed client plays no faster than time passes, as the server takes its inputs: a run whose frames
  // take no time (headless) waits out each frame's time.
  void keepToRealTime();

  std::unique_ptr<ClientSession> session_;
  std::uint64_t joins_ = 0;
  std::optional<std::chrono::steady_clock::time_point> frameDue_;
};
