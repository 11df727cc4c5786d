#pragma once
#include <memory>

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
  // None before the first join.
  ClientSession* session() const { return session_.get(); }
  // The session of the running runtime once welcomed; none otherwise (a world played alone makes none).
  static ClientSession* playing();

  // While joining, a frame waits a little for the server's answer: the handshake is then a few frames
  // long even where frames take no time, as headless ones do.
  static constexpr std::uint32_t joiningWaitMs = 5;

  void beginFrame() override {
    if (session_) session_->update(session_->state() == ClientSession::State::Connecting ? joiningWaitMs : 0);
  }

 private:
  std::unique_ptr<ClientSession> session_;
};
