/*
 * Merges static renderers into one mesh per ground square, layer and material, with vertices moved
 * into a space around the square's middle. An update does nothing while the generation stays the
 * same; otherwise it empties every batch, refills them from all renderers, then marks every mesh
 * as changed.
 */
#include "engine/render/static_batches.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

void StaticBatches::update(Runtime& runtime, std::uint64_t generation) {
  // madeFor_ starts with all bits set, so the first call, with generation 0, does build.
  if (generation == madeFor_) return;
  madeFor_ = generation;
  // Emptied, not erased, so each Mesh object stays the same one for those who hold it.
  for (auto& [key, batch] : batches_) {
    batch.mesh->vertices.clear();
    batch.mesh->indices.clear();
  }
  for (MeshRenderer* r : runtime.findAll<MeshRenderer>()) {
    const Object& o = r->object();
    const MeshFilter* f = o.get<MeshFilter>();
    if (!r->enabled() || !r->isStatic() || !f) continue;
    const Mesh& shape = f->shape();
    Vec3 at = o.position();
    // Floor, not a bare cast, keeps squares even across zero: x = -10 falls in square -1, whose
    // middle is -32.
    int cx = static_cast<int>(std::floor(at.x / cellSize)), cz = static_cast<int>(std::floor(at.z / cellSize));
    Vec3 middle{(static_cast<float>(cx) + 0.5f) * cellSize, 0, (static_cast<float>(cz) + 0.5f) * cellSize};
    // about the square's middle, so the merged mesh is sorted and culled by where it stands
    Mat4 model = Mat4::trs(at - middle, o.rotation(), o.lossyScale());
    for (std::size_t s = 0; s < shape.submeshes.size(); ++s) {
      const Material* m = r->materialOf(*f, s);
      Batch& batch = batches_[{cx, cz, o.layer(), m}];
      if (!batch.mesh) {
        batch.mesh = std::make_shared<Mesh>();
        batch.model = Mat4::trs(middle, Quat::identity(), Vec3::one());
        batch.material = m;
        batch.layer = o.layer();
      }
      Mesh& merged = *batch.mesh;
      const Mesh::SubMesh& part = shape.submeshes[s];
      auto base = static_cast<std::uint32_t>(merged.vertices.size());
      // the vertices each part's indices use, in the order they are first met
      std::vector<std::uint32_t> moved(shape.vertices.size(), ~0u);
      // Only vertices this part uses are copied, each once; ~0u marks one not met yet. With base
      // 100, indices 7, 9, 7 become 100, 101, 100.
      for (std::uint32_t i = part.first; i < part.first + part.count; ++i) {
        std::uint32_t index = shape.indices[i];
        if (moved[index] == ~0u) {
          const Vertex& v = shape.vertices[index];
          // Subtracting the transformed origin takes the translation out, leaving rotation and
          // scale.
          Vec3 normal = model.transformPoint(v.normal) - model.transformPoint({});
          moved[index] = static_cast<std::uint32_t>(merged.vertices.size()) - base;
          merged.vertices.push_back({model.transformPoint(v.position), normal.normalized(), v.uv});
        }
        merged.indices.push_back(base + moved[index]);
      }
    }
  }
  for (auto& [key, batch] : batches_) {
    batch.mesh->submeshes.clear();
    batch.mesh->changed();
  }
}

}  // namespace engine
