/*
 * Translates gamepad buttons and axes to and from their text names through two tables indexed by
 * enum value, with one linear search serving both reverse lookups.
 */
#include "engine/input/gamepad.h"

namespace engine {
namespace {

// Entry i names the enumerator of value i, so the order must follow GamepadButton; an entry left
// off the end would still compile, as an empty name.
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> buttonNames{
    "South", "East", "West", "North", "Back", "Start", "LeftShoulder", "RightShoulder", "LeftStick", "RightStick",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadAxis::Count)> axisNames{
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

// E has to be given explicitly because no argument mentions it. Matching is exact, case included.
template <class E, std::size_t N>
std::optional<E> find(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::optional<GamepadButton> gamepadButtonFromName(std::string_view name) {
  return find<GamepadButton>(buttonNames, name);
}
std::string_view gamepadButtonName(GamepadButton button) {
  auto i = static_cast<std::size_t>(button);
  // Count, or a negative value wrapped to a huge index, gives an empty name.
  return i < buttonNames.size() ? buttonNames[i] : "";
}

std::string_view gamepadAxisName(GamepadAxis axis) {
  auto i = static_cast<std::size_t>(axis);
  return i < axisNames.size() ? axisNames[i] : "";
}

std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name) { return find<GamepadAxis>(axisNames, name); }

}  // namespace engine
