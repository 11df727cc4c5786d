#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Keyboard keys by their place on the keyboard, named as they are on a US layout ("F", "Space",
// "LeftShift"): W is the key above S whatever letter it prints, so bindings stay under the same fingers on
// any layout. What the key prints in the player's layout is Input::keyLabel.
enum class Key {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab, Delete, BackQuote,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow, Home, End,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

std::string_view keyName(Key key);
// Case-sensitive, as written in keyName; nothing for an unknown name.
std::optional<Key> keyFromName(std::string_view name);
// The key's USB HID usage, which is also its SDL scancode (the number bindings are stored by); 0 for None.
int scancodeOf(Key key);
// Nothing for a scancode no Key stands for.
std::optional<Key> keyFromScancode(int scancode);

}  // namespace engine
