#pragma once
#include <string>

#include "engine/input/gamepad.h"
#include "engine/input/key.h"

namespace engine {

// A keyboard axis in [-1, 1] that eases towards its keys the way players expect of
// engine axes: it rises at `sensitivity` per second while a key is held, falls back to
// 0 at `gravity` per second when released, and snaps through 0 on reversing.
struct KeyAxis {
  std::string name;
  Key negative = Key::None, positive = Key::None;
  Key altNegative = Key::None, altPositive = Key::None;
  // A gamepad stick that drives the axis too (the larger push wins); Count: none.
  GamepadAxis stick = GamepadAxis::Count;
  float gravity = 3, sensitivity = 3;
  bool snap = true;
  float value = 0;

  // The value the keys ask for: -1, 0 or 1.
  float target(bool negativeHeld, bool positiveHeld) const {
    return (positiveHeld ? 1.0f : 0.0f) - (negativeHeld ? 1.0f : 0.0f);
  }
  void step(float target, float dt);
};

}  // namespace engine
