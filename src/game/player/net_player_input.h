#pragma once
#include <cstdint>
#include <optional>

#include "common/vec.h"
#include "engine/core/ref.h"
#include "game/net/messages.h"

class playerController;
class playerMovementHandler;

// Where a player's controls come from: the devices of the machine that plays it (keys, mouse, pad and
// the touch controls), or, on the server, the inputs its client sent. The movement handler and the
// controller read axes, requests and angles only through it, so every player moves by the same code.
class NetPlayerInput {
 public:
  // One-shot asks: each stays asked until the behaviour that acts on it spends it. `fire` is a press of
  // the fire button (a press let go unspent is no longer asked), `aim` one of the aim button.
  enum class Request : std::uint8_t {
    jump, crouch, sprintStart, sprintStop, interact, leaveVehicle, fire, aim, reload, hotbar1, hotbar2
  };

  // The player and movement whose touch requests (jump, interact) local controls read; either may be none.
  void attach(playerController* owner, playerMovementHandler* movement);
  // From now on the controls are a client's, and `frame` is the newest it sent.
  void receive(const InputFrame& frame);
  bool remote() const { return remote_; }

  // The move axes in [-1, 1], x sideways and y forward; `touch` reads the on-screen joystick.
  Vec2 move(bool touch) const;
  // How far the view was turned this frame, in "Mouse X"/"Mouse Y" units before the sensitivity; the
  // pad's right stick counts `stickScale` units fully pushed.
  Vec2 look(bool touch, float stickScale) const;
  // The client's own view (yaw, pitch in degrees), which stands in for turning; none for local controls.
  std::optional<Vec2> angles() const;
  bool asked(Request request) const;
  void spend(Request request);
  bool firing() const;
  bool diving() const;

  // What the local devices ask for this frame, as the input frame a co-op client sends: the move axes, the
  // buttons held or just pressed, and its view (`angles`: yaw, pitch). The movement requests it reads are
  // spent here, since the frame carries them on.
  InputFrame sample(bool touch, Vec2 angles, float frameTime);

 private:
  static std::uint16_t bit(Request request) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(request)); }

  engine::Ref<playerController> owner_;
  engine::Ref<playerMovementHandler> movement_;
  bool remote_ = false;
  InputFrame frame_;
  std::uint16_t pending_ = 0;  // the client's requests not spent yet
  bool sprintHeld_ = false;    // sampled: between a sprint's start and its stop
};
