/*
 * Hands out a renderer's first material, filling an empty list or null slot first.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

Material& MeshRenderer::material() {
  if (materials.empty() || !materials[0]) {
    if (materials.empty()) materials.resize(1);
    materials[0] = std::make_shared<Material>();
  }
  return *materials[0];
}

}  // namespace engine
