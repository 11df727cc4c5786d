#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "engine/render/mat4.h"
#include "engine/render/mesh.h"

namespace engine {

class Material;
class Runtime;

// The static renderers merged into one mesh for each square of the ground (cellSize metres a side),
// layer and material: a base of thousands of pieces costs a frame a few meshes to cull and draw instead
// of a matrix, a cull and a sort for every piece. A merged mesh lives as long as this, refilled in
// place when its pieces change, so the copies a renderer keeps of it (on the GPU) follow it.
class StaticBatches {
 public:
  static constexpr float cellSize = 64;
  struct Batch {
    std::shared_ptr<Mesh> mesh;  // in world space about `model`'s position, the middle of its square
    Mat4 model;
    const Material* material = nullptr;
    int layer = 0;
  };

  // Remakes the batches from the runtime's enabled static renderers, when `generation` (which changes
  // whenever one comes, goes or changes) is not the one they were last made for.
  void update(Runtime& runtime, std::uint64_t generation);
  // Empty ones included: their pieces are gone.
  const std::map<std::tuple<int, int, int, const Material*>, Batch>& batches() const { return batches_; }

 private:
  std::map<std::tuple<int, int, int, const Material*>, Batch> batches_;  // by square x, z, layer and material
  std::uint64_t madeFor_ = ~std::uint64_t{0};
};

}  // namespace engine
