#include "game/net/client_connection.h"

#include <thread>

#include "engine/core/time.h"

ClientSession* ClientConnection::playing() {
  auto* connection = engine::Runtime::current().findService<ClientConnection>();
  ClientSession* session = connection ? connection->session() : nullptr;
  return session && session->state() == ClientSession::State::Connected ? session : nullptr;
}

ClientSession& ClientConnection::join(JoinRequest request) {
  session_.reset();  // its goodbye goes before the new hello
  session_ = std::make_unique<ClientSession>(std::move(request));
  ++joins_;
  return *session_;
}

void ClientConnection::beginFrame() {
  if (!session_) return;
  if (session_->state() == ClientSession::State::Connected) keepToRealTime();
  else frameDue_.reset();
  session_->update(session_->state() == ClientSession::State::Connecting ? joiningWaitMs : 0);
}

void ClientConnection::keepToRealTime() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point now = Clock::now();
  // In a window the frame's time is the time that passed since the last: it is due now, and nothing waits.
  if (!frameDue_ || *frameDue_ < now - mostBehind) {
    frameDue_ = now;
    return;
  }
  *frameDue_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(engine::Time::unscaledDeltaTime()));
  std::this_thread::sleep_until(*frameDue_);
}
