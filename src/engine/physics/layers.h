#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/vec.h"
#include "engine/core/layers.h"

namespace engine {

// The physics part of the project settings: the names of the 32 layers (kept in the core's
// Layers table) and which pairs of layers collide. The built-in settings come from
// data/ProjectSettings.json and apply on first use; load() replaces them. Under
// "collisionMatrix" a layer lists the only layers it collides with; a layer not listed
// there collides with every layer. Two layers collide when each allows the other.
class PhysicsSettings {
 public:
  static bool collides(int a, int b);
  static Vec3 gravity();

  // Reads the "physics" section of a project settings text; throws DataError naming
  // `source` and the fault, leaving the current settings in place.
  static void load(std::string_view settingsText, const std::string& source);
  static void loadFile(const std::string& path);
  // Applies the built-in settings unless settings were applied already.
  static void ensureLoaded();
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
