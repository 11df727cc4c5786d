#include "engine/physics/layers.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

extern const char* const embeddedProjectSettings;

namespace {

struct Settings {
  std::array<std::string, Layers::count> names;
  std::array<unsigned, Layers::count> allowed{};  // bit b of allowed[a]: a accepts b
  Vec3 gravity{0, -9.81f, 0};
};

Settings parse(std::string_view text, const std::string& source) {
  auto fail = [&](const std::string& what) -> void { throw DataError(source + ": " + what); };
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) fail("not valid JSON");
  if (!j.contains("physics") || !j["physics"].is_object()) fail("no \"physics\" section");
  const Json& p = j["physics"];
  Settings t;
  t.allowed.fill(~0u);
  const Json& names = p.value("layers", Json());
  if (!names.is_array() || names.size() != Layers::count) fail("\"layers\" must list 32 names (\"\" for unused)");
  for (int i = 0; i < Layers::count; ++i) {
    if (!names[i].is_string()) fail("layer " + std::to_string(i) + " is not a name");
    t.names[i] = names[i].get<std::string>();
    for (int k = 0; k < i; ++k)
      if (!t.names[i].empty() && t.names[k] == t.names[i]) fail("layer name \"" + t.names[i] + "\" is used twice");
  }
  auto index = [&](const Json& n) {
    if (n.is_string())
      for (int i = 0; i < Layers::count; ++i)
        if (!t.names[i].empty() && t.names[i] == n.get<std::string>()) return i;
    fail("unknown layer " + n.dump() + " in \"collisionMatrix\"");
    return 0;
  };
  if (p.contains("collisionMatrix")) {
    if (!p["collisionMatrix"].is_object()) fail("\"collisionMatrix\" must map layer names to lists");
    for (auto& [layer, list] : p["collisionMatrix"].items()) {
      int a = index(Json(layer));
      if (!list.is_array()) fail("\"collisionMatrix\" entry \"" + layer + "\" must be a list of layer names");
      t.allowed[a] = 0;
      for (const Json& other : list) t.allowed[a] |= 1u << index(other);
    }
  }
  if (p.contains("gravity")) {
    const Json& g = p["gravity"];
    if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() || !g[2].is_number())
      fail("\"gravity\" must be three numbers");
    t.gravity = {g[0].get<float>(), g[1].get<float>(), g[2].get<float>()};
  }
  return t;
}

Settings& current() {
  static Settings s;
  return s;
}
bool applied = false;

void apply(Settings s) {
  for (int i = 0; i < Layers::count; ++i) Layers::setName(i, s.names[i]);
  current() = std::move(s);
  applied = true;
}

}  // namespace

void PhysicsSettings::ensureLoaded() {
  if (!applied) apply(parse(embeddedProjectSettings, "data/ProjectSettings.json (built in)"));
}

bool PhysicsSettings::collides(int a, int b) {
  ensureLoaded();
  if (a < 0 || a >= Layers::count || b < 0 || b >= Layers::count) return false;
  const auto& allowed = current().allowed;
  return (allowed[a] >> b & 1u) && (allowed[b] >> a & 1u);
}

Vec3 PhysicsSettings::gravity() {
  ensureLoaded();
  return current().gravity;
}

void PhysicsSettings::load(std::string_view settingsText, const std::string& source) { apply(parse(settingsText, source)); }

void PhysicsSettings::loadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path + ": cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  load(text.str(), path);
}

int LayerMask::getMask(std::initializer_list<std::string_view> names) {
  PhysicsSettings::ensureLoaded();
  int mask = 0;
  for (std::string_view n : names) {
    int layer = Layers::nameToLayer(n);
    if (layer < 0) Log::warning("LayerMask: there is no layer named \"" + std::string(n) + "\"");
    else mask |= 1 << layer;
  }
  return mask;
}

}  // namespace engine
