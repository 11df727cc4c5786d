/*
 * Fits boxes around their transformed selves and tests them against a view volume, working from
 * centre and extents instead of eight corners.
 */
#include "engine/render/bounds.h"

#include <cmath>

namespace engine {

Bounds Bounds::transformed(const Mat4& m) const {
  Vec3 c = m.transformPoint(center()), e = extents(), out;
  for (int row = 0; row < 3; ++row) {
    // Absolute values add up each axis's reach: extents of 1 under a row (0.7, 0.7, 0) give 1.4.
    float r = std::fabs(m.at(row, 0)) * e.x + std::fabs(m.at(row, 1)) * e.y + std::fabs(m.at(row, 2)) * e.z;
    (row == 0 ? out.x : row == 1 ? out.y : out.z) = r;
  }
  return {c - out, c + out};
}

Frustum::Frustum(const Mat4& vp) {
  // Rows combined as in Gribb and Hartmann's extraction.
  for (int i = 0; i < 3; ++i)
    for (int s = 0; s < 2; ++s) {
      float sign = s == 0 ? 1.0f : -1.0f;
      auto& p = planes_[static_cast<std::size_t>(i * 2 + s)];
      // The planes are left unnormalised, as intersects only needs the sign.
      for (int c = 0; c < 4; ++c) p[static_cast<std::size_t>(c)] = vp.at(3, c) + sign * vp.at(i, c);
    }
}

bool Frustum::intersects(const Bounds& box) const {
  Vec3 c = box.center(), e = box.extents();
  for (const auto& p : planes_) {
    float d = p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3];
    float r = std::fabs(p[0]) * e.x + std::fabs(p[1]) * e.y + std::fabs(p[2]) * e.z;
    // Only a box wholly behind one plane is rejected, so one just outside a corner may still pass.
    if (d + r < 0) return false;
  }
  return true;
}

}  // namespace engine
