#pragma once
#include "game/net/messages.h"

namespace engine {
class Animator;
}

// An animator as a replicated entity carries it: its state as 1 + the state's index in the controller
// (0: none), and the controller's first four parameters a byte each (a bool or trigger 0 or 1, a float
// in [-1, 1] as 0 to 254).
void readAnimation(const engine::Animator& animator, EntityState& state);
// Puts `animator` in the state and parameters `state` carries; an unknown state leaves it where it is.
void applyAnimation(engine::Animator& animator, const EntityState& state);
