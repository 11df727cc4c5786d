#include "engine/physics/heightfield.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Cells whose heights come this close to the ray are tested.
constexpr float heightMargin = 0.01f;

// One of a cell's two triangles: heights h = base + slopeU * u + slopeV * v over the cell's
// u, v in [0, 1], on one side of the diagonal from (1, 0) to (0, 1).
struct Facet {
  float base, slopeU, slopeV;
  bool upper;  // the side with u + v >= 1
};

// Points this close outside a triangle (in cells) still count, so no ray slips between two.
constexpr float edgeTolerance = 1e-4f;

}  // namespace

Heightfield::Heightfield(std::vector<float> heights, int samplesX, int samplesZ, float cellX, float cellZ)
    : btCompoundShape(false, 1),
      heights_(std::move(heights)),
      samplesX_(samplesX),
      samplesZ_(samplesZ),
      cellX_(cellX),
      cellZ_(cellZ) {
  auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
  minHeight_ = *lo;
  maxHeight_ = std::max(*hi, minHeight_ + 1e-3f);
  field_ = std::make_unique<btHeightfieldTerrainShape>(samplesX, samplesZ, heights_.data(), 1.0f, minHeight_,
                                                       maxHeight_, 1, PHY_FLOAT, false);
  field_->setLocalScaling(btVector3(cellX, 1, cellZ));
  btVector3 middle((samplesX - 1) * cellX * 0.5f, (minHeight_ + maxHeight_) * 0.5f, (samplesZ - 1) * cellZ * 0.5f);
  addChildShape(btTransform(btQuaternion::getIdentity(), middle), field_.get());
}

void Heightfield::raycast(const btVector3& from, const btVector3& to, float limit, RayHits& hits) const {
  if (cellX_ == 0 || cellZ_ == 0) return;
  // In grid units x and z count cells; the fraction along the ray is the same in both.
  const btVector3 start(from.x() / cellX_, from.y(), from.z() / cellZ_);
  const btVector3 delta = btVector3(to.x() / cellX_, to.y(), to.z() / cellZ_) - start;
  const int cellsX = samplesX_ - 1, cellsZ = samplesZ_ - 1;

  // the part of the segment over the grid and within its heights
  float t0 = 0, t1 = 1;
  auto clip = [&](float s, float d, float lo, float hi) {
    if (d == 0) return s >= lo && s <= hi;
    float a = (lo - s) / d, b = (hi - s) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
  };
  if (!clip(start.x(), delta.x(), 0, cellsX) || !clip(start.z(), delta.z(), 0, cellsZ) ||
      !clip(start.y(), delta.y(), minHeight_ - heightMargin, maxHeight_ + heightMargin))
    return;

  // Where the whole segment crosses a facet's plane, if there the ray is over the facet.
  auto cross = [&](const Facet& f, int x, int z) {
    float u0 = start.x() - x, v0 = start.z() - z;
    float above0 = start.y() - (f.base + f.slopeU * u0 + f.slopeV * v0);
    float above1 = above0 + delta.y() - f.slopeU * delta.x() - f.slopeV * delta.z();
    if (above0 * above1 >= 0) return;
    float t = above0 / (above0 - above1);
    if (!(t < limit)) return;
    float u = u0 + delta.x() * t, v = v0 + delta.z() * t;
    bool inside = f.upper ? u + v >= 1 - edgeTolerance && u <= 1 + edgeTolerance && v <= 1 + edgeTolerance
                          : u + v <= 1 + edgeTolerance && u >= -edgeTolerance && v >= -edgeTolerance;
    if (!inside) return;
    btVector3 normal = btVector3(-f.slopeU / cellX_, 1, -f.slopeV / cellZ_).normalized();
    limit = hits.hit(t, above0 > 0 ? normal : -normal);
  };

  // walk the cells the ray's shadow crosses, in order
  constexpr float never = std::numeric_limits<float>::infinity();
  const btVector3 first = start + delta * t0;
  int x = std::clamp(static_cast<int>(std::floor(first.x())), 0, cellsX - 1);
  int z = std::clamp(static_cast<int>(std::floor(first.z())), 0, cellsZ - 1);
  const int stepX = delta.x() > 0 ? 1 : -1, stepZ = delta.z() > 0 ? 1 : -1;
  const float everyX = delta.x() != 0 ? std::fabs(1 / delta.x()) : never;
  const float everyZ = delta.z() != 0 ? std::fabs(1 / delta.z()) : never;
  float nextX = delta.x() != 0 ? (x + (stepX > 0 ? 1 : 0) - start.x()) / delta.x() : never;
  float nextZ = delta.z() != 0 ? (z + (stepZ > 0 ? 1 : 0) - start.z()) / delta.z() : never;
  for (float enter = t0; enter <= limit;) {
    float exit = std::min({nextX, nextZ, t1});
    float y0 = start.y() + delta.y() * enter, y1 = start.y() + delta.y() * exit;
    float h00 = height(x, z), h10 = height(x + 1, z), h01 = height(x, z + 1), h11 = height(x + 1, z + 1);
    auto [lo, hi] = std::minmax({h00, h10, h01, h11});
    if (std::max(y0, y1) >= lo - heightMargin && std::min(y0, y1) <= hi + heightMargin) {
      // split along the same diagonal as Bullet's collisions
      cross({h00, h10 - h00, h01 - h00, false}, x, z);
      cross({h10 + h01 - h11, h11 - h01, h11 - h10, true}, x, z);
    }
    if (exit >= t1) return;
    if (nextX < nextZ) {
      x += stepX;
      enter = nextX;
      nextX += everyX;
    } else {
      z += stepZ;
      enter = nextZ;
      nextZ += everyZ;
    }
    if (x < 0 || x >= cellsX || z < 0 || z >= cellsZ) return;
  }
}

}  // namespace engine
