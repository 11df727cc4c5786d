#pragma once
// The Bullet side of terrains. Only the physics sources include this header.
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <memory>
#include <vector>

namespace engine {

// A terrain's height grid with its first sample at the origin: Bullet centres a height field
// on its bounds, so the field sits in a compound. Rays walk the grid here, nearest cell first,
// and stop at the first hit; Bullet's own walk tests every triangle under the ray.
class Heightfield : public btCompoundShape {
 public:
  // Told of each place where a ray crosses the surface, nearest cell first.
  struct RayHits {
    virtual ~RayHits() = default;
    // `normal` faces the ray's start; returns the fraction beyond which crossings no longer matter.
    virtual float hit(float fraction, const btVector3& normal) = 0;
  };

  // `heights` row by row along +z, each row along +x; cells are cellX by cellZ.
  Heightfield(std::vector<float> heights, int samplesX, int samplesZ, float cellX, float cellZ);

  // The crossings of the segment from `from` to `to` (in this shape's axes) nearer than `limit`,
  // as fractions of the segment. A segment that starts or ends on the surface does not cross it there.
  void raycast(const btVector3& from, const btVector3& to, float limit, RayHits& hits) const;

 private:
  float height(int x, int z) const { return heights_[static_cast<std::size_t>(z) * samplesX_ + x]; }

  std::vector<float> heights_;
  int samplesX_, samplesZ_;
  float cellX_, cellZ_;
  float minHeight_, maxHeight_;
  std::unique_ptr<btHeightfieldTerrainShape> field_;  // reads heights_
};

}  // namespace engine
