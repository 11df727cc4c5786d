#pragma once
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

namespace worldgen {

using Json = nlohmann::ordered_json;

// Centimetres are plenty for placement and keep the scene file small and stable.
inline double cm(double v) {
  double r = std::round(v * 100) / 100;
  return r == 0 ? 0 : r;  // no "-0.0"
}
inline Json vec(double x, double y, double z) { return Json::array({cm(x), cm(y), cm(z)}); }

inline Json node(const std::string& name) { return Json{{"name", name}}; }

inline Json& components(Json& n) {
  if (!n.contains("components")) n["components"] = Json::array();
  return n["components"];
}
inline Json& children(Json& n) {
  if (!n.contains("children")) n["children"] = Json::array();
  return n["children"];
}

// A solid box from primitives: drawn with a material of data/World/Materials and standing in the way.
inline Json box(const std::string& name, double x, double y, double z, double sx, double sy, double sz,
                const std::string& material, bool solid = true) {
  Json n = node(name);
  n["position"] = vec(x, y, z);
  n["scale"] = vec(sx, sy, sz);
  Json& c = components(n);
  c.push_back({{"type", "MeshFilter"}, {"primitive", "Box"}});
  c.push_back({{"type", "MeshRenderer"}, {"materials", Json::array({"World/Materials/" + material})}});
  if (solid) c.push_back({{"type", "BoxCollider"}, {"size", Json::array({1, 1, 1})}});
  return n;
}

}  // namespace worldgen
