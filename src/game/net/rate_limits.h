#pragma once
#include <array>
#include <cstdint>

// At most `rate` a second on average, `burst` at once.
class TokenBucket {
 public:
  TokenBucket(double rate, double burst) : rate_(rate), burst_(burst), tokens_(burst) {}
  // Whether one more may pass at `now` (seconds, never going back).
  bool take(double now);

 private:
  double rate_, burst_, tokens_;
  double last_ = 0;
  bool started_ = false;
};

enum class RatedKind : std::uint8_t { Input, Event, Chat };

// What one client may send: inputs 70 a second, events 20, chat 1 with a burst of 5. A message over its
// rate is dropped; a client that keeps above ten times a rate for two whole seconds in a row is flooding,
// for good, and is to be disconnected.
class ClientRateLimits {
 public:
  enum class Verdict { Accept, Drop, Flooding };
  static constexpr double floodFactor = 10;

  Verdict admit(RatedKind kind, double now);

 private:
  struct Kind {
    double rate;
    TokenBucket bucket;
    std::int64_t second = -1;  // the whole second being counted
    int count = 0;
    bool lastSecondFlooded = false;
  };
  std::array<Kind, 3> kinds_{Kind{70, {70, 70}}, Kind{20, {20, 20}}, Kind{1, {1, 5}}};
  bool flooding_ = false;
};
