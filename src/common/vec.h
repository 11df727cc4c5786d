/*
 * Gives the two- and three-component float vectors their arithmetic, lengths, interpolation and
 * projections. Operators return new values, and the compound assignments are built on them, so
 * each formula stands in one place. The functions that divide by a length test it first and return
 * a fixed result for degenerate input, while the plain division operators do not test their
 * divisor. Lengths go through sqrMagnitude-style sums, so comparing squared lengths saves a square
 * root.
 */
#pragma once
#include <cmath>
#include <ostream>

#include "common/mathf.h"

// Positions, directions and Euler angles (degrees). The world frame is left-handed:
// x right, y up, z forward.
struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  Vec2& operator*=(float s) { return *this = *this * s; }
  // Exact comparison of each component, with no tolerance: results that differ by rounding are
  // unequal, and a NaN component makes a vector unequal to itself.
  constexpr bool operator==(const Vec2&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // (3, 4) has length 5 and gives (0.6, 0.8). A length of mathf::epsilon or less gives the zero
  // vector, so the result is not certain to have length 1.
  Vec2 normalized() const {
    float m = magnitude();
    return m > mathf::epsilon ? *this / m : Vec2{};
  }

  static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
  static Vec2 lerp(Vec2 a, Vec2 b, float t) {
    // Clamped so that the result stays between a and b: a t of 1.5 gives b.
    t = mathf::clamp01(t);
    return a + (b - a) * t;
  }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  friend constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  Vec3& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vec3&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // As in Vec2, a vector too short to divide by becomes zero, which callers must allow for.
  Vec3 normalized() const {
    float m = magnitude();
    return m > mathf::epsilon ? *this / m : Vec3{};
  }

  static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // cross(right, up) == forward.
  static constexpr Vec3 cross(Vec3 a, Vec3 b) {
    // Swapping a and b negates the result. It is perpendicular to both, and zero when they are
    // parallel.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
  static Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }
  static constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  // Moves at most maxDelta along the straight line: from the origin towards (10, 0, 0) with 3
  // gives (3, 0, 0). A negative maxDelta moves away from the target.
  static Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float m = d.magnitude();
    // Returning the target itself prevents overshoot and lets callers compare for arrival exactly;
    // the second test keeps the division below away from zero.
    if (m <= maxDelta || m < mathf::epsilon) return target;
    return current + d / m * maxDelta;
  }
  // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (2, 0,
  // 0) is 6 / 4 times (2, 0, 0), which is (3, 0, 0).
  static Vec3 project(Vec3 v, Vec3 onNormal) {
    float s = onNormal.sqrMagnitude();
    return s < mathf::epsilon ? Vec3{} : onNormal * (dot(v, onNormal) / s);
  }
  // What project() leaves over: (0, 4, 0) in the same example. A near-zero normal projects to
  // zero, so v comes back unchanged.
  static Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) { return v - project(v, planeNormal); }
  // Unsigned angle in degrees.
  static float angle(Vec3 a, Vec3 b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN,
    // hence the clamp.
    return std::acos(mathf::clamp(dot(a, b) / d, -1.0f, 1.0f)) * mathf::rad2deg;
  }
  // Works per component, so the result may equal neither input. fmin and fmax prefer a number over
  // a NaN.
  static Vec3 min(Vec3 a, Vec3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vec3 max(Vec3 a, Vec3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
};

inline std::ostream& operator<<(std::ostream& os, Vec3 v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
inline std::ostream& operator<<(std::ostream& os, Vec2 v) { return os << '(' << v.x << ", " << v.y << ')'; }
