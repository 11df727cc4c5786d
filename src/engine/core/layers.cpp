/*
 * Answers layer queries from the current project settings at each call and keeps no copy of them.
 */
#include "engine/core/layers.h"

#include "engine/core/project_settings.h"

namespace engine {

int Layers::nameToLayer(std::string_view name) {
  // Unnamed layers have empty names, so an empty query would otherwise match one of them.
  if (name.empty()) return -1;
  const auto& names = ProjectSettings::current().layerNames;
  for (int i = 0; i < count; ++i)
    if (names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::layerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < count ? ProjectSettings::current().layerNames[static_cast<std::size_t>(layer)] : none;
}

bool Layers::collide(int a, int b) { return ProjectSettings::current().collides(a, b); }

}  // namespace engine
