#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "common/vec.h"
#include "game/net/messages.h"

// What the movement code carries from one input frame to the next, as a snapshot states it.
struct MovementState {
  Vec3 position, velocity;
};

// The client's own player, predicted: each input frame moves it at once through the movement code, and
// is kept until a snapshot says the server applied it. On a snapshot the player is put where the server
// has it and the frames still unapplied run again. The difference from what was drawn is eased out over
// a few frames when it is small, so the view does not twitch, and snapped when it is not.
class PredictionBuffer {
 public:
  using Movement = std::function<MovementState(const MovementState&, const InputFrame&)>;
  static constexpr float easedBelow = 0.02f;       // metres
  static constexpr std::size_t mostPending = 128;  // about two seconds of frames with no answer

  PredictionBuffer(Movement movement, MovementState start) : movement_(std::move(movement)), state_(start) {}

  // Numbers `frame`, moves the player by it and keeps it; the frame as it will be sent.
  const InputFrame& predict(InputFrame frame);
  // The server's `state` after it applied every frame up to `lastApplied`.
  void reconcile(std::uint32_t lastApplied, const MovementState& server);

  const MovementState& predicted() const { return state_; }
  // Where to draw the player: the prediction with what is left of an eased correction.
  Vec3 drawnPosition() const { return state_.position + easing_; }
  // The newest frames for an `Input` message, oldest first.
  InputMessage latestInputs() const;
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  Movement movement_;
  MovementState state_;
  Vec3 easing_;
  std::deque<InputFrame> pending_;
  std::uint32_t nextSequence_ = 1;
};
