/*
 * Filters a client's frames into a queue in `receive` and paces them out through `next`, which
 * spends a time allowance that grows with the caller's clock.
 */
#include "game/net/input_queue.h"

#include <algorithm>

void InputQueue::receive(const InputMessage& message) {
  for (const InputFrame& frame : message.frames) {
    if (frame.sequence <= newestReceived_) continue;
    newestReceived_ = frame.sequence;
    waiting_.push_back(frame);
  }
  while (waiting_.size() > mostWaiting) waiting_.pop_front();
}

std::optional<InputFrame> InputQueue::next(double now) {
  // With 0.2 s left and 0.1 s passed, the sum of 0.3 is cut to 0.25; a clock that steps back adds
  // nothing.
  if (lastTime_) allowance_ = std::min(mostAhead, allowance_ + std::max(0.0, now - *lastTime_));
  lastTime_ = std::max(now, lastTime_.value_or(now));
  if (waiting_.empty() || waiting_.front().frameTime > allowance_) return std::nullopt;
  InputFrame frame = waiting_.front();
  waiting_.pop_front();
  allowance_ -= frame.frameTime;
  lastApplied_ = frame.sequence;
  return frame;
}
