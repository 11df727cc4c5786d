#pragma once
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/model.h"

namespace engine {

// The shape an object draws: a primitive by name or a model (from data), or a mesh set in code.
class MeshFilter : public Behaviour {
 public:
  PrimitiveType primitive = PrimitiveType::Box;
  std::shared_ptr<Model> model;  // drawn in place of the primitive when set
  std::shared_ptr<const Mesh> mesh;

  template <class R>
  static void reflect(R& r) {
    r.field("primitive", &MeshFilter::primitive).field("model", &MeshFilter::model);
  }
  // The set mesh, else the model's, else the primitive's.
  const Mesh& shape() const {
    if (mesh) return *mesh;
    if (model && model->mesh()) return *model->mesh();
    return *Mesh::primitive(primitive);
  }
};

// Draws the object's MeshFilter: submesh i with materials[i] (the last material for any
// further submeshes). A renderer with no material draws a model in its own materials, and
// anything else in plain white.
class MeshRenderer : public Behaviour {
 public:
  std::vector<std::shared_ptr<Material>> materials;

  template <class R>
  static void reflect(R& r) {
    r.field("materials", &MeshRenderer::materials);
  }
  // The first material, made (white) if there is none: set its colours freely.
  Material& material();
  // What submesh i of the filter's shape is drawn with; null: plain white.
  const Material* materialOf(const MeshFilter& filter, std::size_t submesh) const;

  // A static renderer stands still and keeps its shape and materials while it is enabled: it is drawn
  // merged with the static renderers of its material around it. Disable it around any change.
  bool isStatic() const { return static_; }
  void setStatic(bool isStatic);
  void onEnable() override { staticsChanged(); }
  void onDisable() override { staticsChanged(); }

 private:
  void staticsChanged();
  bool static_ = false;
};

}  // namespace engine
