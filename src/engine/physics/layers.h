#pragma once
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/vec.h"

namespace engine {

// The 32 physics layers: their names and which pairs collide. The built-in table comes
// from data/ProjectSettings.json; load() replaces it. Under "collisionMatrix" a layer lists
// the only layers it collides with; a layer not listed there collides with every layer.
// Two layers collide when each allows the other.
class Layers {
 public:
  static constexpr int count = 32;

  // -1 for a name no layer has.
  static int nameToLayer(std::string_view name);
  // Empty for an unnamed layer or a number outside 0..31.
  static std::string layerToName(int layer);
  static bool collides(int a, int b);
  static Vec3 gravity();

  // Reads the "physics" section of a project settings text; throws DataError naming
  // `source` and the fault, leaving the current table in place.
  static void load(std::string_view settingsText, const std::string& source);
  static void loadFile(const std::string& path);
};

// A set of layers as a 32-bit mask: bit n stands for layer n.
class LayerMask {
 public:
  static constexpr int everything = -1;
  // Unknown names are left out with a warning in the log.
  static int getMask(std::initializer_list<std::string_view> names);
  static bool contains(int mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1; }
};

}  // namespace engine
