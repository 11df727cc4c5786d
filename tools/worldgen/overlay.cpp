/*
 * Merges one node tree into another in place, going down through children that match by name.
 */
#include "overlay.h"

namespace worldgen {

namespace {

// Returns the first match, or null; an entry without the key compares as null.
Json* findBy(Json& list, const char* key, const Json& value) {
  for (Json& entry : list)
    if (entry.value(key, Json()) == value) return &entry;
  return nullptr;
}

}  // namespace

void applyOverlay(Json& node, const Json& overlay) {
  for (const auto& [key, value] : overlay.items())
    if (key != "name" && key != "components" && key != "children") node[key] = value;
  if (overlay.contains("components"))
    for (const Json& component : overlay["components"]) {
      // update replaces whole fields, so an array in the overlay supplants the generated one.
      if (Json* existing = findBy(components(node), "type", component["type"])) existing->update(component);
      else components(node).push_back(component);
    }
  if (overlay.contains("children"))
    for (const Json& child : overlay["children"]) {
      if (Json* existing = findBy(children(node), "name", child["name"])) applyOverlay(*existing, child);
      else children(node).push_back(child);
    }
}

}  // namespace worldgen
