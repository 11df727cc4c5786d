/*
 * Translates keys to and from names and scancodes through two tables indexed by the Key value.
 * Both tables must follow the order of the enum, so a new key needs its entry at the same place in
 * each.
 */
#include "engine/input/key.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> names{
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete", "BackQuote",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Home", "End",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

// USB HID usages, in Key order.
constexpr std::array<int, static_cast<std::size_t>(Key::Count)> scancodes{
    0,
    4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
    39, 30, 31, 32, 33, 34, 35, 36, 37, 38,
    44, 40, 41, 42, 43, 76, 53,
    225, 229, 224, 228, 226, 230,
    82, 81, 80, 79, 74, 77,
    58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69,
};

}  // namespace

// A value outside the table, such as Key::Count, gives 0 just as None does.
int scancodeOf(Key key) {
  auto i = static_cast<std::size_t>(key);
  return i < scancodes.size() ? scancodes[i] : 0;
}

// Keypad Enter is folded into Return, so two scancodes lead to one key, while
// scancodeOf(Key::Return) gives back 40 alone. The search starts at 1 so that scancode 0 yields
// nothing rather than None.
std::optional<Key> keyFromScancode(int scancode) {
  constexpr int keypadEnter = 88;
  if (scancode == keypadEnter) return Key::Return;
  for (std::size_t i = 1; i < scancodes.size(); ++i)
    if (scancodes[i] == scancode) return static_cast<Key>(i);
  return std::nullopt;
}

std::string_view keyName(Key key) {
  auto i = static_cast<std::size_t>(key);
  return i < names.size() ? names[i] : "None";
}

// Starts past index 0, so the text "None" counts as unknown.
std::optional<Key> keyFromName(std::string_view name) {
  for (std::size_t i = 1; i < names.size(); ++i)
    if (names[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace engine
