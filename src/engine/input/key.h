#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Keyboard keys, named as game code and data files name them ("F", "Space", "LeftShift").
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

}  // namespace engine
