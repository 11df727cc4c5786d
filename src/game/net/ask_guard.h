#pragma once
#include "game/net/messages.h"
#include "game/net/rate_limits.h"

// How far a client's session has come; what it may send depends on it.
enum class SessionStage { Connected, HelloSaid, Challenged, Welcomed };

// The server's first look at every message a client sends, before anything acts on it: is it in place
// where the session stands, and within the client's rates? Out-of-place messages count against the
// events' rate, so a client cannot fill the log with them either.
class AskGuard {
 public:
  enum class Action { Act, Drop, Flooding };
  struct Verdict {
    Action action = Action::Act;
    const char* reason = nullptr;  // why a message was dropped; none when it was only over its rate
  };

  // `now` in seconds, never going back. Flooding is told once; the client's messages are dropped after.
  Verdict admit(const NetMessage& message, SessionStage stage, double now);

 private:
  Verdict rated(RatedKind kind, const char* reason, double now);

  ClientRateLimits limits_;
  bool floodTold_ = false;
};

// The message's kind as the log names it ("Hello", "Input", ...).
const char* messageName(const NetMessage& message);
