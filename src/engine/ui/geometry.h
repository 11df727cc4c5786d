/*
 * Value types for 2D layout with their arithmetic inline: rectangles, affine maps and
 * four-cornered quads. Maps are built with trs and chained with operator*, where the right-hand
 * map acts first; inverse leads back, for example from screen to local space. A mapped rectangle
 * may be rotated, so it becomes a Quad, and bounds turns that into an upright box again.
 */
#pragma once
#include <algorithm>
#include <array>
#include <cmath>

#include "common/vec.h"

namespace engine::ui {

// An axis-aligned rectangle, y up.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  // Disjoint rectangles give a zero extent, not a negative one: x spans 0..10 and 20..30 give x0 =
  // 20, x1 = 10, width 0.
  Rect intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  bool operator==(const Rect&) const = default;
};

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scales, then rotates, then moves: (1, 0) with scale 2, 90 degrees and t = (5, 0) lands on (5,
  // 2).
  static Affine2 trs(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * mathf::deg2rad, cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // Inverse map; identity when singular (a zero scale).
  Affine2 inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

// Corners in order bottom-left, top-left, top-right, bottom-right.
using Quad = std::array<Vec2, 4>;

inline Rect bounds(const Quad& q) {
  Vec2 lo = q[0], hi = q[0];
  for (Vec2 p : q) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine::ui
