/*
 * Holds one process-wide set of physics settings, filled from JSON on first use or by an explicit
 * load. Loading a file reads its text and hands it to the parser, which builds a separate object,
 * and only a complete result replaces the shared one. The collision test works on any settings
 * object and uses the per-layer bit masks the parser built.
 */
#include "engine/core/project_settings.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/core/content.h"
#include "engine/core/registry.h"

namespace engine {
namespace {

std::optional<ProjectSettings>& inForce() {
  static std::optional<ProjectSettings> s;
  return s;
}

}  // namespace

bool ProjectSettings::collides(int a, int b) const {
  // Rejecting indices outside the table also keeps the shifts below the mask's width.
  if (a < 0 || a >= Layers::count || b < 0 || b >= Layers::count) return false;
  return (allowed[a] >> b & 1u) && (allowed[b] >> a & 1u);
}

ProjectSettings ProjectSettings::parse(std::string_view text, const std::string& source) {
  auto fail = [&](const std::string& what) -> void { throw DataError(source + ": " + what); };
  Json j = parseData(text, source);
  if (!j.contains("physics") || !j["physics"].is_object()) fail("no \"physics\" section");
  const Json& p = j["physics"];
  ProjectSettings t;
  // Every layer starts by accepting all others, so only layers listed in the matrix are narrowed.
  t.allowed.fill(~0u);
  const Json& names = p.value("layers", Json());
  if (!names.is_array() || names.size() != Layers::count) fail("\"layers\" must list 32 names (\"\" for unused)");
  for (int i = 0; i < Layers::count; ++i) {
    if (!names[i].is_string()) fail("layer " + std::to_string(i) + " is not a name");
    t.layerNames[i] = names[i].get<std::string>();
    // Compares with earlier names only, since each pair is met once; empty names may repeat.
    for (int k = 0; k < i; ++k)
      if (!t.layerNames[i].empty() && t.layerNames[k] == t.layerNames[i])
        fail("layer name \"" + t.layerNames[i] + "\" is used twice");
  }
  auto index = [&](const Json& n) {
    if (n.is_string())
      for (int i = 0; i < Layers::count; ++i)
        if (!t.layerNames[i].empty() && t.layerNames[i] == n.get<std::string>()) return i;
    fail("unknown layer " + n.dump() + " in \"collisionMatrix\"");
    // Not reached, because fail throws; it gives the lambda a value on every path.
    return 0;
  };
  if (p.contains("collisionMatrix")) {
    if (!p["collisionMatrix"].is_object()) fail("\"collisionMatrix\" must map layer names to lists");
    for (auto& [layer, list] : p["collisionMatrix"].items()) {
      int a = index(Json(layer));
      if (!list.is_array()) fail("\"collisionMatrix\" entry \"" + layer + "\" must be a list of layer names");
      // The list replaces the default mask. If layer 3 lists only layer 5, its mask becomes 32: it
      // rejects layer 4 even though an unlisted layer 4 accepts it. An empty list leaves a layer
      // colliding with nothing.
      t.allowed[a] = 0;
      for (const Json& other : list) t.allowed[a] |= 1u << index(other);
    }
  }
  if (p.contains("gravity")) {
    const Json& g = p["gravity"];
    auto isFloat = [](const Json& n) { return n.is_number() && std::abs(n.get<double>()) <= std::numeric_limits<float>::max(); };
    if (!g.is_array() || g.size() != 3 || !isFloat(g[0]) || !isFloat(g[1]) || !isFloat(g[2]))
      fail("\"gravity\" must be three numbers");
  }
  return t;
}

// The reference points into the shared optional: a later load changes what it shows and reload
// destroys it, so fetch it anew instead of keeping it.
const ProjectSettings& ProjectSettings::current() {
  if (!inForce()) loadFile(Content::root() + "/ProjectSettings.json");
  return *inForce();
}

void ProjectSettings::load(std::string_view text, const std::string& source) { inForce() = parse(text, source); }

void ProjectSettings::loadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path + ": missing or unreadable");
  std::ostringstream text;
  text << in.rdbuf();
  load(text.str(), path);
}

void ProjectSettings::reload() { inForce().reset(); }

}  // namespace engine
