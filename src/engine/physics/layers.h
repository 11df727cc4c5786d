#pragma once
#include <initializer_list>
#include <string_view>

#include "engine/core/layers.h"

namespace engine {

// A set of layers as a 32-bit mask: bit n stands for layer n.
class LayerMask {
 public:
  static constexpr int everything = -1;
  // Unknown names are left out with a warning in the log.
  static int getMask(std::initializer_list<std::string_view> names);
  static bool contains(int mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1; }
};

}  // namespace engine
