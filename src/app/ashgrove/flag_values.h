#pragma once
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

// The value after a command-line flag, and that value read as a number; both throw std::invalid_argument
// with a message for the player.
inline std::string_view valueOf(int& i, int argc, char** argv, std::string_view flag) {
  if (i + 1 >= argc) throw std::invalid_argument(std::string(flag) + " needs a value");
  return argv[++i];
}

template <class T>
T number(std::string_view text, std::string_view flag) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument(std::string(flag) + " expects a number, not \"" + std::string(text) + "\"");
  return v;
}
