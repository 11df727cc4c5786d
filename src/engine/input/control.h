#pragma once
#include <string>

#include "engine/input/gamepad.h"
#include "engine/input/key.h"

namespace engine {

// One thing a player presses: a key, a mouse button, a pad button or a pad trigger pulled past half way.
// `code` is the Key, the mouse button (0 left, 1 right, 2 middle), the GamepadButton or the GamepadAxis.
struct Control {
  enum class Device { None, Key, Mouse, PadButton, PadTrigger };
  Device device = Device::None;
  int code = 0;

  static Control key(Key k) { return {Device::Key, static_cast<int>(k)}; }
  static Control mouse(int button) { return {Device::Mouse, button}; }
  static Control pad(GamepadButton b) { return {Device::PadButton, static_cast<int>(b)}; }
  static Control trigger(GamepadAxis a) { return {Device::PadTrigger, static_cast<int>(a)}; }
  bool none() const { return device == Device::None; }
  bool onPad() const { return device == Device::PadButton || device == Device::PadTrigger; }
  bool operator==(const Control&) const = default;
};

}  // namespace engine
