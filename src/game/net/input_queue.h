#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "game/net/messages.h"

// The server's side of one client's input: the frames of its `Input` messages once each, in order, and
// no faster than time passes, so a client cannot move its player further by sending more frames than it
// has had time to play (a short lead is allowed for the network's jitter).
class InputQueue {
 public:
  static constexpr double mostAhead = 0.25;       // seconds of frames a client may run ahead
  static constexpr std::size_t mostWaiting = 32;  // beyond this the oldest waiting frames are dropped

  // The frames newer than any taken before; repeats and older ones are skipped.
  void receive(const InputMessage& message);
  // The next frame to play at `now` (seconds), none when nothing is waiting or the client is ahead.
  std::optional<InputFrame> next(double now);
  // The newest frame handed out: what a snapshot tells the client was applied.
  std::uint32_t lastApplied() const { return lastApplied_; }

 private:
  std::deque<InputFrame> waiting_;
  std::uint32_t newestReceived_ = 0;
  std::uint32_t lastApplied_ = 0;
  double allowance_ = mostAhead;
  std::optional<double> lastTime_;
};
