#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/vec.h"
#include "engine/core/enum_names.h"
#include "engine/render/bounds.h"

namespace engine {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

// Triangles in one or more index ranges (submeshes), each drawn with its own material.
class Mesh {
 public:
  struct SubMesh {
    std::uint32_t first = 0, count = 0;
  };

  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<SubMesh> submeshes;
  // Optional, one per submesh in the mesh's own space: a renderer then culls each submesh alone
  // (the chunks of a terrain).
  std::vector<Bounds> submeshBounds;
  // Optional: coarser index ranges of every submesh (lods[k - 1][submesh] for level k from 1). With
  // the submesh bounds, level k is drawn from lodDistance * k away; without, from lodDistance * k
  // times the mesh's size (the half diagonal of its bounds, as scaled) away.
  std::vector<std::vector<SubMesh>> lods;
  float lodDistance = 0;
  // The index range of a submesh at a level of detail (0 the full one).
  const SubMesh& range(std::size_t submesh, std::size_t lod) const { return lod == 0 ? submeshes[submesh] : lods[lod - 1][submesh]; }
  // The level of detail for a distance (in sizes of the mesh, for a mesh without submesh bounds).
  std::size_t lodAt(float distance) const;

  // Call after changing the arrays: recomputes the bounds and tells the GPU copy to follow.
  void changed();
  const Bounds& bounds() const { return bounds_; }
  std::uint64_t version() const { return version_; }
  void recalculateNormals();

  // Shared, never-changing meshes of the primitive shapes, as unit-sized as the engine's
  // usual ones: box 1, sphere diameter 1, capsule and cylinder 1 wide and 2 tall, plane 10 x 10,
  // quad 1 x 1 facing -z. The sphere and the capsule have coarser levels.
  static std::shared_ptr<const Mesh> primitive(PrimitiveType type);
  // A heightfield of `resolution` x `resolution` samples over size.x by size.z, heights
  // height(u, v) * size.y for u, v in [0, 1]; its corner is at the origin. Its submeshes are
  // square chunks of at most `chunkQuads` quads a side, each with its bounds, and coarser levels of
  // every chunk (every 2nd sample from 25 quads away on, every 4th from 50), with skirts hanging below
  // their edges so that no gap opens beside a finer neighbour.
  static std::shared_ptr<Mesh> terrain(int resolution, Vec3 size, const std::function<float(float, float)>& height,
                                       int chunkQuads = 32);

 private:
  Bounds bounds_;
  std::uint64_t version_ = 0;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::PrimitiveType> {
  static constexpr std::array<std::string_view, 6> names{"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
};
