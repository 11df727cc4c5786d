/*
 * Builds and combines matrices that act on column vectors, so in a * b the matrix b applies first.
 * Each group of four numbers in the initialisers is one column, with the translation in the last.
 */
#include "engine/render/mat4.h"

#include <cmath>

#include "common/mathf.h"

namespace engine {

Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
  Vec3 x = r * Vec3::right() * s.x, y = r * Vec3::up() * s.y, z = r * Vec3::forward() * s.z;
  Mat4 o;
  o.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
  return o;
}

// Inverts the camera's placement without a general inverse: the axes become rows, which undoes a
// rotation only while r is a unit quaternion. An unrotated camera at z = -5 sees the origin at z =
// 5.
Mat4 Mat4::view(Vec3 p, Quat r) {
  Vec3 x = r * Vec3::right(), y = r * Vec3::up(), z = r * Vec3::forward();
  Mat4 o;
  o.m = {x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0,
         -Vec3::dot(x, p), -Vec3::dot(y, p), -Vec3::dot(z, p), 1};
  return o;
}

Mat4 Mat4::perspective(float fovY, float aspect, float n, float f) {
  float t = 1.0f / std::tan(fovY * mathf::deg2rad / 2);
  Mat4 o;
  // The lone 1 copies view z into w for the divide. With n = 1 and f = 3, z becomes (2z - 3) / z,
  // which is -1 at the near plane and 1 at the far one.
  o.m = {t / aspect, 0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (f - n), 1, 0, 0, -2 * f * n / (f - n), 0};
  return o;
}

Mat4 Mat4::orthographic(float hw, float hh, float n, float f) {
  Mat4 o;
  o.m = {1 / hw, 0, 0, 0, 0, 1 / hh, 0, 0, 0, 0, 2 / (f - n), 0, 0, 0, -(f + n) / (f - n), 1};
  return o;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
      r.at(row, col) = s;
    }
  return r;
}

std::array<float, 4> Mat4::transform(float x, float y, float z, float w) const {
  std::array<float, 4> r{};
  for (int row = 0; row < 4; ++row)
    r[static_cast<std::size_t>(row)] = at(row, 0) * x + at(row, 1) * y + at(row, 2) * z + at(row, 3) * w;
  return r;
}

// Drops w without dividing, so it suits placements and views but not perspective matrices.
Vec3 Mat4::transformPoint(Vec3 p) const {
  auto r = transform(p.x, p.y, p.z, 1);
  return {r[0], r[1], r[2]};
}

}  // namespace engine
