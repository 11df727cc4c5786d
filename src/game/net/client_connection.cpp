#include "game/net/client_connection.h"

ClientSession* ClientConnection::playing() {
  auto* connection = engine::Runtime::current().findService<ClientConnection>();
  ClientSession* session = connection ? connection->session() : nullptr;
  return session && session->state() == ClientSession::State::Connected ? session : nullptr;
}

ClientSession& ClientConnection::join(JoinRequest request) {
  session_.reset();  // its goodbye goes before the new hello
  session_ = std::make_unique<ClientSession>(std::move(request));
  return *session_;
}
