#pragma once
#include <string>
#include <string_view>

namespace engine {

// The 32 named physics layers and which pairs of them collide, as the project settings of the
// content folder give them (read on first use, so a name reads the same whoever asks first).
class Layers {
 public:
  static constexpr int count = 32;
  // -1 for a name no layer has.
  static int nameToLayer(std::string_view name);
  // Empty for an unnamed layer.
  static const std::string& layerToName(int layer);
  static bool collide(int a, int b);
};

}  // namespace engine
