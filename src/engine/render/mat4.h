#pragma once
#include <array>

#include "common/quat.h"
#include "common/vec.h"

namespace engine {

// Column-major 4x4 matrix, as OpenGL takes it.
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  // The world-to-view map of a camera at `position` facing along rotation's +z.
  static Mat4 view(Vec3 position, Quat rotation);
  // Perspective for a left-handed view (+z ahead) into OpenGL clip space.
  static Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip);

  // A box of half sizes (halfWidth, halfHeight) across and nearClip..farClip ahead, into clip space.
  static Mat4 orthographic(float halfWidth, float halfHeight, float nearClip, float farClip);

  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(Vec3 p) const;
  std::array<float, 4> transform(float x, float y, float z, float w) const;
};

}  // namespace engine
