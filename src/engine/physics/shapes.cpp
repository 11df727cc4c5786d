/*
 * Turns collider fields into Bullet collision shapes, world-space triangles and change hashes.
 * makeShape bakes the object's scale into a newly allocated shape that its caller owns; the offset
 * from center() is not in it, so whoever places the shape has to add that. shapeHash leaves the
 * scale out, so a caller that watches for changes must mix it in. Mesh and terrain data is checked
 * before use, and data that gives no shape yields an empty one with a warning.
 */
#include "engine/physics/shapes.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/heightfield.h"

namespace engine {

namespace {

Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Needs i + 2 < t.size(), which the callers' loop conditions ensure. With 4 vertices {0, 2, 3}
// passes, while {0, 2, 4} and {-1, 0, 1} fail.
bool validTriangle(const std::vector<int>& t, std::size_t i, int vertexCount) {
  return std::all_of(&t[i], &t[i] + 3, [vertexCount](int k) { return k >= 0 && k < vertexCount; });
}

// Bullet keeps pointers into its mesh data, so the shape owns the triangles.
struct MeshData {
  btTriangleMesh mesh;
  MeshData(const std::vector<Vec3>& vertices, const std::vector<int>& triangles, Vec3 scale) {
    int n = static_cast<int>(vertices.size());
    auto v = [&](int k) { return btVector3(vertices[k].x * scale.x, vertices[k].y * scale.y, vertices[k].z * scale.z); };
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
      if (validTriangle(triangles, i, n)) mesh.addTriangle(v(triangles[i]), v(triangles[i + 1]), v(triangles[i + 2]));
  }
};
// MeshData comes first because bases are built in order and destroyed in reverse: the triangles
// are there before Bullet builds its tree over them, and they outlive the Bullet shape.
struct OwnedMeshShape : MeshData, btBvhTriangleMeshShape {
  OwnedMeshShape(const std::vector<Vec3>& vertices, const std::vector<int>& triangles, Vec3 scale)
      : MeshData(vertices, triangles, scale), btBvhTriangleMeshShape(&mesh, true) {}
};

}  // namespace

// --- box, sphere, capsule ---------------------------------------------------------

btCollisionShape* BoxCollider::makeShape(Vec3 scale) const {
  // Bullet takes half extents: size 2 at scale 3 gives 3. A mirroring (negative) scale gives the
  // same box.
  Vec3 h = absolute(Vec3::scale(size_, scale)) * 0.5f;
  return new btBoxShape(btVector3(std::max(h.x, 1e-3f), std::max(h.y, 1e-3f), std::max(h.z, 1e-3f)));
}
std::size_t BoxCollider::shapeHash() const { return hashFloats({size_.x, size_.y, size_.z}); }

btCollisionShape* SphereCollider::makeShape(Vec3 scale) const {
  Vec3 s = absolute(scale);
  // A Bullet sphere can't be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
  // gives 1.5.
  return new btSphereShape(std::max(radius_ * std::max({s.x, s.y, s.z}), 1e-3f));
}
std::size_t SphereCollider::shapeHash() const { return hashFloats({radius_}); }

btCollisionShape* CapsuleCollider::makeShape(Vec3 scale) const {
  Vec3 s = absolute(scale);
  // A direction other than 0 or 2 counts as y, here and in the choice of shape below.
  float along = direction_ == 0 ? s.x : direction_ == 2 ? s.z : s.y;
  float across = direction_ == 0 ? std::max(s.y, s.z) : direction_ == 2 ? std::max(s.x, s.y) : std::max(s.x, s.z);
  float r = std::max(radius_ * across, 1e-3f);
  // Bullet wants the length between the cap centres: height 2 with radius 0.5 leaves 1. When the
  // caps alone exceed the height this is 0, and the capsule becomes a sphere.
  float cylinder = std::max(height_ * along - 2 * r, 0.0f);
  if (direction_ == 0) return new btCapsuleShapeX(r, cylinder);
  if (direction_ == 2) return new btCapsuleShapeZ(r, cylinder);
  return new btCapsuleShape(r, cylinder);
}
std::size_t CapsuleCollider::shapeHash() const { return hashFloats({radius_, height_, static_cast<float>(direction_)}); }

// --- mesh ------------------------------------------------------------------------

void MeshCollider::takeModel() const {
  // The collider's own vertices win over the model; null here means that no model is used.
  const Mesh* mesh = vertices.empty() && model ? model->mesh().get() : nullptr;
  // The mesh's address is the cache key, so the lists are copied again when the collider turns to
  // another mesh, and emptied when it turns to none.
  if (mesh == takenFrom_) return;
  takenFrom_ = mesh;
  modelVertices_.clear();
  modelTriangles_.clear();
  if (!mesh) return;
  for (const Vertex& v : mesh->vertices) modelVertices_.push_back(v.position);
  for (std::uint32_t i : mesh->indices) modelTriangles_.push_back(static_cast<int>(i));
}
const std::vector<Vec3>& MeshCollider::shapeVertices() const {
  takeModel();
  // takeModel has to run first, since it settles takenFrom_. shapeTriangles makes the same choice,
  // so indices and vertices come from one source.
  return takenFrom_ ? modelVertices_ : vertices;
}
const std::vector<int>& MeshCollider::shapeTriangles() const {
  takeModel();
  return takenFrom_ ? modelTriangles_ : triangles;
}

btCollisionShape* MeshCollider::makeShape(Vec3 scale) const {
  const auto& points = shapeVertices();
  const auto& tris = shapeTriangles();
  int n = static_cast<int>(points.size());
  bool any = false;
  // One valid triangle is enough, as MeshData skips the others.
  for (std::size_t i = 0; i + 2 < tris.size() && !any; i += 3) any = validTriangle(tris, i, n);
  if (!any) {
    Log::warning("MeshCollider on '" + object().name() + "' has no valid triangles");
    return new btEmptyShape();
  }
  return new OwnedMeshShape(points, tris, scale);
}
std::size_t MeshCollider::shapeHash() const {
  const auto& points = shapeVertices();
  const auto& tris = shapeTriangles();
  // Hashes the sizes and addresses of the lists, not their contents, so an edit in place shows up
  // through version_, which refresh() raises.
  return hashFloats({static_cast<float>(points.size()), static_cast<float>(tris.size()), static_cast<float>(version_)}) ^
         std::hash<const void*>()(points.data()) ^ std::hash<const void*>()(tris.data()) << 1;
}
void MeshCollider::appendTriangles(TriangleSoup& soup) const {
  const auto& points = shapeVertices();
  const auto& tris = shapeTriangles();
  // Indices are shifted past what the soup already holds: after 100 vertices, triangle {0, 1, 2}
  // goes in as {100, 101, 102}. This relies on adding every vertex, even those without a triangle.
  int base = static_cast<int>(soup.vertices.size());
  int n = static_cast<int>(points.size());
  for (Vec3 v : points) soup.vertices.push_back(object().transformPoint(v + center()));
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    if (validTriangle(tris, i, n))
      for (int k = 0; k < 3; ++k) soup.indices.push_back(base + tris[i + k]);
  }
}

// --- terrain ---------------------------------------------------------------------

bool TerrainCollider::valid() const {
  // The counts are widened before they are multiplied, so a large grid can't overflow int.
  return samplesX >= 2 && samplesZ >= 2 && spacing > 0 &&
         heights.size() == static_cast<std::size_t>(samplesX) * static_cast<std::size_t>(samplesZ);
}

float TerrainCollider::sampleHeight(float worldX, float worldZ) const {
  if (!valid()) return 0;
  Vec3 local = object().inverseTransformPoint({worldX, 0, worldZ}) - center();
  float fx = local.x / spacing, fz = local.z / spacing;
  if (fx < 0 || fz < 0 || fx > samplesX - 1 || fz > samplesZ - 1) return 0;
  // The far edge belongs to the last cell: with samplesX 5, fx = 4 gives x = 3 and tx = 1, which
  // keeps x + 1 inside the row.
  int x = std::min(static_cast<int>(fx), samplesX - 2), z = std::min(static_cast<int>(fz), samplesZ - 2);
  float tx = fx - x, tz = fz - z;
  auto h = [&](int i, int k) { return heights[static_cast<std::size_t>(k) * samplesX + i]; };
  // Blends along x on both rows, then along z: rows 0, 2 and 4, 6 at tx = tz = 0.5 give 1 and 5,
  // then 3.
  float top = h(x, z) + (h(x + 1, z) - h(x, z)) * tx;
  float bottom = h(x, z + 1) + (h(x + 1, z + 1) - h(x, z + 1)) * tx;
  return object().position().y + center().y + top + (bottom - top) * tz;
}

btCollisionShape* TerrainCollider::makeShape(Vec3 scale) const {
  if (!valid()) {
    Log::warning("TerrainCollider on '" + object().name() + "' needs samplesX * samplesZ heights (at least 2 by 2)");
    return new btEmptyShape();
  }
  std::vector<float> scaled(heights.size());
  std::transform(heights.begin(), heights.end(), scaled.begin(), [&](float h) { return h * scale.y; });
  return new Heightfield(std::move(scaled), samplesX, samplesZ, spacing * scale.x, spacing * scale.z);
}
std::size_t TerrainCollider::shapeHash() const {
  return hashFloats({static_cast<float>(samplesX), static_cast<float>(samplesZ), spacing,
                     static_cast<float>(heights.size()), static_cast<float>(version_)}) ^
         std::hash<const void*>()(heights.data());
}
void TerrainCollider::appendTriangles(TriangleSoup& soup) const {
  if (!valid()) return;
  int base = static_cast<int>(soup.vertices.size());
  for (int z = 0; z < samplesZ; ++z)
    for (int x = 0; x < samplesX; ++x)
      soup.vertices.push_back(object().transformPoint(
          center() + Vec3{x * spacing, heights[static_cast<std::size_t>(z) * samplesX + x], z * spacing}));
  for (int z = 0; z + 1 < samplesZ; ++z)
    for (int x = 0; x + 1 < samplesX; ++x) {
      int i = base + z * samplesX + x;
      // Two triangles per cell, sharing a diagonal and wound so that their normals point up: with
      // samplesX 3 the first cell gives 0, 3, 1 and 1, 3, 4.
      for (int k : {i, i + samplesX, i + 1, i + 1, i + samplesX, i + samplesX + 1}) soup.indices.push_back(k);
    }
}

}  // namespace engine
