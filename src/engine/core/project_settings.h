#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/vec.h"
#include "engine/core/layers.h"

namespace engine {

// The project settings: the "physics" section of ProjectSettings.json in the content folder,
// with the names of the 32 layers ("" for unused), which layers collide and the gravity.
// Under "collisionMatrix" a layer lists the only layers it collides with; a layer not listed
// there collides with every layer. Two layers collide when each allows the other.
struct ProjectSettings {
  std::array<std::string, Layers::count> layerNames;
  std::array<std::uint32_t, Layers::count> allowed{};  // bit b of allowed[a]: a accepts b
  Vec3 gravity{0, -9.81f, 0};

  bool collides(int a, int b) const;

  // Reads a settings text; throws DataError naming `source` and the fault.
  static ProjectSettings parse(std::string_view text, const std::string& source);

  // The settings in force: read from the content folder on first use (a file that is missing or
  // bad throws DataError then, and again at the next use).
  static const ProjectSettings& current();
  // Puts other settings in force; a bad text leaves the current ones in place.
  static void load(std::string_view text, const std::string& source);
  static void loadFile(const std::string& path);
  // Forgets what was read, so the next use reads the file of the current content folder.
  static void reload();
};

}  // namespace engine
