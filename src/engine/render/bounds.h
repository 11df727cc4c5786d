#pragma once
#include <array>

#include "common/vec.h"
#include "engine/render/mat4.h"

namespace engine {

// An axis-aligned box.
struct Bounds {
  Vec3 min, max;
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  // The box around this one after a transform.
  Bounds transformed(const Mat4& m) const;
};

// The six planes of a view volume, pointing inwards.
class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);
  bool intersects(const Bounds& box) const;

 private:
  std::array<std::array<float, 4>, 6> planes_;
};

}  // namespace engine
