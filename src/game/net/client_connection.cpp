#include "game/net/client_connection.h"

ClientSession& ClientConnection::join(JoinRequest request) {
  session_.reset();  // its goodbye goes before the new hello
  session_ = std::make_unique<ClientSession>(std::move(request));
  ++joins_;
  return *session_;
}
