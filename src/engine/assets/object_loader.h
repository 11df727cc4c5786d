#pragma once
#include <string>

#include "engine/core/registry.h"
#include "engine/core/runtime.h"

namespace engine {

// Builds object trees from JSON nodes:
//   { "name": "Crate", "active": true, "layer": "Ground" (or 8), "tag": "Interactable",
//     "position": [0, 0, 0], "rotation": [0, 90, 0] (Euler degrees), "scale": [1, 1, 1],
//     "template": "Templates/Box" (start from a copy of that template; the keys here override),
//     "components": [ { "type": "BoxCollider", "size": [1, 1, 1] } ],
//     "children": [ <node>, ... ] }
// Object references in component fields are "./Child/Grandchild" inside the same file ("."
// the root of the file) or the path of a template in data/.
class ObjectLoader {
 public:
  // A template tree (never run), for the catalogue.
  static Object* buildTemplate(const Json& node, const std::string& file, Object* parent = nullptr);
  // A live tree in the current scene: hooks run once every reference is resolved.
  static Object* build(const Json& node, const std::string& file, Object* parent = nullptr);
};

}  // namespace engine
