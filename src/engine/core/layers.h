#pragma once
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 named physics layers. Layer 0 is "Default"; the project settings file names the
// rest (physics loads it, with the collision matrix).
class Layers {
 public:
  static constexpr int count = 32;
  // -1 for a name no layer has.
  static int nameToLayer(std::string_view name);
  // Empty for an unnamed layer.
  static const std::string& layerToName(int layer);
  static void setName(int layer, std::string name);
  // Bit mask of the named layers; unknown names add nothing.
  static int mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
