/*
 * Moves the client's own player ahead of the server and corrects it when an answer comes. predict
 * and reconcile share movement_, whose result should depend only on the state and frame given, or
 * a replay would not repeat the prediction.
 */
#include "game/net/prediction.h"

namespace {

// Each frame keeps half of what is left of a correction; below a millimetre it is gone.
constexpr float easingKept = 0.5f;
constexpr float easingGone = 0.001f;

}  // namespace

const InputFrame& PredictionBuffer::predict(InputFrame frame) {
  frame.sequence = nextSequence_++;
  state_ = movement_(state_, frame);
  easing_ = easing_.magnitude() < easingGone ? Vec3{} : easing_ * easingKept;
  if (pending_.size() == mostPending) pending_.pop_front();
  pending_.push_back(frame);
  return pending_.back();
}

void PredictionBuffer::reconcile(std::uint32_t lastApplied, const MovementState& server) {
  while (!pending_.empty() && pending_.front().sequence <= lastApplied) pending_.pop_front();
  // Taken before state_ changes, so the easing starts from what was last drawn: drawn at 5.00 and
  // corrected to 5.01, the offset is -0.01 and the picture does not jump.
  Vec3 drawn = drawnPosition();
  Vec3 before = state_.position;
  state_ = server;
  for (const InputFrame& frame : pending_) state_ = movement_(state_, frame);
  easing_ = (state_.position - before).magnitude() < easedBelow ? drawn - state_.position : Vec3{};
}

InputMessage PredictionBuffer::latestInputs() const {
  InputMessage message;
  auto first = pending_.size() > maxInputFrames ? pending_.end() - maxInputFrames : pending_.begin();
  message.frames.assign(first, pending_.end());
  return message;
}
