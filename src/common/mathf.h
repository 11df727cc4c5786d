#pragma once
#include <algorithm>
#include <cmath>

// Scalar helpers shared by the vector types and game code. Angles are in degrees
// unless a name says otherwise.
namespace mathf {

inline constexpr float pi = 3.14159265358979323846f;
inline constexpr float deg2rad = pi / 180.0f;
inline constexpr float rad2deg = 180.0f / pi;
inline constexpr float epsilon = 1e-6f;

// The nearest whole number, halves to the even one (the default rounding mode).
inline int roundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

inline float clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

// Wraps v into [0, length).
inline float repeat(float v, float length) {
  return std::clamp(v - std::floor(v / length) * length, 0.0f, length);
}

// Shortest signed difference between two angles, in (-180, 180].
inline float deltaAngle(float from, float to) {
  float d = repeat(to - from, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}

inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace mathf
