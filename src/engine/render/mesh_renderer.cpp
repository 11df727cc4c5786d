#include "engine/render/mesh_renderer.h"

#include <algorithm>

namespace engine {

Material& MeshRenderer::material() {
  if (materials.empty() || !materials[0]) {
    if (materials.empty()) materials.resize(1);
    materials[0] = std::make_shared<Material>();
  }
  return *materials[0];
}

const Material* MeshRenderer::materialOf(const MeshFilter& filter, std::size_t submesh) const {
  const auto& list = !materials.empty() || filter.mesh || !filter.model ? materials : filter.model->materials();
  return list.empty() ? nullptr : list[std::min(submesh, list.size() - 1)].get();
}

}  // namespace engine
