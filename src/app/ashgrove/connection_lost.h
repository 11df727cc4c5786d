#pragma once
#include <optional>
#include <string>

#include "engine/core/ref.h"

class ClientWorld;
class MessageScreen;

// A co-op session that ended without the player leaving it: refused, lost, or never made. Headless, a run
// that joined from the command line ends with the reason; in a window the Join screen shows it, or, in the
// server's world, a screen that offers to try again or to go back to the menu.
class ConnectionLost {
 public:
  // Each frame: the screen, once the session of the world in play has ended.
  void update();
  // Why the session ended; none while it goes on, or when the player left it.
  static std::optional<std::string> failure();

 private:
  engine::Ref<ClientWorld> shownIn_;
  engine::Ref<MessageScreen> screen_;
};
