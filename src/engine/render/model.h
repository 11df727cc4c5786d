#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

// A glTF 2.0 model (.gltf or .glb) of the content, drawn by a MeshFilter in place of a primitive:
// the meshes of its scene with their node transforms applied, one submesh per triangle primitive,
// each with a material of its base colour and base colour texture. Loaded with the asset, so a
// model that cannot be used refuses the asset (and whatever names it) with the reason.
class Model : public Asset {
 public:
  // The largest model the game loads: more would cost memory and frame time out of proportion.
  static constexpr std::size_t maxVertices = 200000;
  static constexpr int maxTextureSize = 2048;

  std::string file;  // content path of the .gltf or .glb

  template <class R>
  static void reflect(R& r) {
    r.field("file", &Model::file);
  }
  void validate(const Json& source, LoadContext& c) const;

  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }

  struct Parts {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
  };
  // Reads a model from the bytes of a file (`binary`: .glb); files it names are looked up beside
  // it in the content. Throws DataError naming `name` and the problem.
  static Parts read(const std::string& bytes, const std::string& name, bool binary, const std::string& folder);

 private:
  mutable std::shared_ptr<const Mesh> mesh_;
  mutable std::vector<std::shared_ptr<Material>> materials_;
};

}  // namespace engine
