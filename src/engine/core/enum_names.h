#pragma once
#include <array>
#include <string_view>

namespace engine {

// Specialise for an enumeration to let data files name its values:
//   template <> struct EnumNames<Colour> { static constexpr std::array names{"red", "green"}; };
// Values are then read as names or as numbers, and written as names.
template <class E>
struct EnumNames {
  static constexpr std::array<std::string_view, 0> names{};
};

}  // namespace engine
