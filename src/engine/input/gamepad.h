#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace engine {

// A game controller in the common layout: face buttons by compass point (South is A on most pads).
enum class GamepadButton {
  South, East, West, North, Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  Count
};
// Sticks in [-1, 1] (y up), triggers in [0, 1].
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

std::optional<GamepadButton> gamepadButtonFromName(std::string_view name);
std::string_view gamepadButtonName(GamepadButton button);
std::string_view gamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name);

}  // namespace engine
