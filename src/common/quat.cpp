/*
 * Builds rotations from an axis, Euler angles, a look direction or a pair of vectors, blends them
 * and applies them to vectors. Angles go in and come out in degrees, while w holds the cosine of
 * half the angle. The vector operator assumes unit length, which is why blends and basis
 * conversions end in normalized().
 */
#include "common/quat.h"

#include <cmath>

namespace {

// repeat() can return the full length through rounding: -0.000001 + 360 is 360 in float. Mapping
// that to 0 keeps the result in [0, 360).
float wrapDegrees(float a) {
  float r = mathf::repeat(a, 360.0f);
  return r >= 360.0f ? 0.0f : r;
}

// Quaternion of an orthonormal basis given as its three columns.
Quat fromBasis(Vec3 c0, Vec3 c1, Vec3 c2) {
  float m00 = c0.x, m10 = c0.y, m20 = c0.z;
  float m01 = c1.x, m11 = c1.y, m21 = c1.z;
  float m02 = c2.x, m12 = c2.y, m22 = c2.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by s, four times a component that is at least about one half, so the
  // division stays stable. A half turn about y has the diagonal -1, 1, -1 and trace -1; it takes
  // the m11 branch with s = 4 and y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  float half = degrees * mathf::deg2rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// Yaw * pitch * roll written out: the terms the axis rotations' zeros drop are left out, which
// gives the same values as the three angleAxis products at a third of the cost (bones are posed
// by it every frame).
Quat Quat::euler(Vec3 d) {
  float hx = d.x * mathf::deg2rad * 0.5f, hy = d.y * mathf::deg2rad * 0.5f, hz = d.z * mathf::deg2rad * 0.5f;
  float sx = std::sin(hx), cx = std::cos(hx), sy = std::sin(hy), cy = std::cos(hy), sz = std::sin(hz), cz = std::cos(hz);
  // This is yaw * pitch; the next line multiplies by roll, so a vector is rolled first, then
  // pitched, then yawed.
  Quat yx{cy * sx, sy * cx, -(sy * sx), cy * cx};
  return {yx.x * cz + yx.y * sz, yx.y * cz - yx.x * sz, yx.w * sz + yx.z * cz, yx.w * cz - yx.z * sz};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrMagnitude() < mathf::epsilon) return identity();
  Vec3 r = Vec3::cross(up, f);
  // With up along the view direction there is no right axis to derive, so the shortest turn is
  // used and up is ignored.
  if (r.sqrMagnitude() < 1e-10f) return fromToRotation(Vec3::forward(), f);
  r = r.normalized();
  Vec3 u = Vec3::cross(f, r);
  return fromBasis(r, u, f);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  float d = Vec3::dot(a, b);
  if (d > 1.0f - 1e-7f) return identity();
  // For opposite vectors the cross product and 1 + d both vanish. Any axis perpendicular to a will
  // do; up replaces right when a lies along right.
  if (d < -1.0f + 1e-7f) {
    Vec3 axis = Vec3::cross(Vec3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vec3::cross(Vec3::up(), a);
    return angleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::cross(a, b);
  // sin t and 1 + cos t are in the ratio of sin(t/2) to cos(t/2), so normalizing yields the half
  // angle without trigonometry. At 90 degrees both parts are 1 and become 0.707.
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < mathf::epsilon) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quat Quat::lerp(Quat a, Quat b, float t) {
  t = mathf::clamp01(t);
  // q and -q are the same rotation; flipping b makes the blend take the shorter way.
  if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  t = mathf::clamp01(t);
  float d = dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Below about 3.6 degrees of rotation sin(theta) nears zero as a divisor, and lerp differs very
  // little.
  if (d > 0.9995f) return lerp(a, b, t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

float Quat::angle(Quat a, Quat b) {
  // The absolute value treats q and -q as equal, and the cap keeps rounding from giving acos a
  // value above 1. Differences under about 0.16 degrees become exactly 0, which rotateTowards()
  // takes as arrived.
  float d = std::fmin(std::fabs(dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * mathf::rad2deg;
}

Quat Quat::rotateTowards(Quat from, Quat to, float maxDegrees) {
  float a = angle(from, to);
  if (a == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; the cap prevents overshooting.
  return slerp(from, to, std::fmin(1.0f, maxDegrees / a));
}

Vec3 Quat::operator*(Vec3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vec3 q{x, y, z};
  Vec3 t = Vec3::cross(q, v) * 2.0f;
  return v + t * w + Vec3::cross(q, t);
}

Vec3 Quat::eulerAngles() const {
  Quat q = normalized();
  // Entries of the rotation matrix, row then column. In the order euler() uses, -m12 is the sine
  // of the pitch.
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  // Rounding can carry the sine just past 1, where asin gives NaN.
  float sx = mathf::clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {  // looking straight up or down: fold roll into yaw
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {wrapDegrees(ex * mathf::rad2deg), wrapDegrees(ey * mathf::rad2deg), wrapDegrees(ez * mathf::rad2deg)};
}
