/*
 * Chooses the material for each submesh and tells the render system when its merged static
 * renderers must be gathered again.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/render/render_system.h"

namespace engine {

Material& MeshRenderer::material() {
  if (materials.empty() || !materials[0]) {
    if (materials.empty()) materials.resize(1);
    materials[0] = std::make_shared<Material>();
  }
  return *materials[0];
}

const Material* MeshRenderer::materialOf(const MeshFilter& filter, std::size_t submesh) const {
  // The model's own materials serve only when this renderer lists none and no mesh set in code
  // replaces the model.
  const auto& list = !materials.empty() || filter.mesh || !filter.model ? materials : filter.model->materials();
  // With two materials, submesh 5 takes entry 1.
  return list.empty() ? nullptr : list[std::min(submesh, list.size() - 1)].get();
}

void MeshRenderer::setStatic(bool isStatic) {
  if (isStatic == static_) return;
  static_ = true;  // told either way: it joins the batches or leaves them
  if (isActiveAndEnabled()) staticsChanged();
  static_ = isStatic;
}

void MeshRenderer::staticsChanged() {
  if (!static_) return;
  if (auto* render = runtime().findService<RenderSystem>()) render->staticRenderersChanged();
}

}  // namespace engine
