#pragma once
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

// The shape an object draws: a primitive by name (from data) or a mesh set in code.
class MeshFilter : public Behaviour {
 public:
  PrimitiveType primitive = PrimitiveType::Box;
  std::shared_ptr<const Mesh> mesh;

  template <class R>
  static void reflect(R& r) {
    r.field("primitive", &MeshFilter::primitive);
  }
  // The set mesh, else the primitive's.
  const Mesh& shape() const { return mesh ? *mesh : *Mesh::primitive(primitive); }
};

// Draws the object's MeshFilter: submesh i with materials[i] (the last material for any
// further submeshes). A renderer with no material draws in plain white.
class MeshRenderer : public Behaviour {
 public:
  std::vector<std::shared_ptr<Material>> materials;

  template <class R>
  static void reflect(R& r) {
    r.field("materials", &MeshRenderer::materials);
  }
  // The first material, made (white) if there is none: set its colours freely.
  Material& material();
};

}  // namespace engine
