#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/ref.h"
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

// The same template tree read a few nodes at a time, for a scene too large to read in one frame. The
// nodes are read in the order a whole read takes them, so the tree is the same.
class TemplateBuild {
 public:
  // `node` must outlive the build.
  TemplateBuild(const Json& node, const std::string& file, Object* parent = nullptr);
  // An unfinished or untaken tree goes with the build.
  ~TemplateBuild();
  TemplateBuild(const TemplateBuild&) = delete;
  TemplateBuild& operator=(const TemplateBuild&) = delete;

  // Reads up to `budget` more nodes; true once the tree is whole and its references resolved. A bad
  // node throws DataError, and the part read so far is gone.
  bool step(std::size_t budget);
  std::size_t nodesRead() const { return nodesRead_; }
  // The finished tree, now the caller's.
  Object* take();

 private:
  struct Reading;
  std::unique_ptr<Reading> reading_;
  Ref<Object> root_;  // gone with the runtime, if the runtime goes first
  std::size_t nodesRead_ = 0;
};

}  // namespace engine
