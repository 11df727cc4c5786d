#pragma once
// Conversions between the engine's math types and Bullet's; both use the same axes.
#include <LinearMath/btTransform.h>

#include "common/quat.h"
#include "common/vec.h"

namespace engine {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Quat r, Vec3 p) { return btTransform(toBt(r), toBt(p)); }

}  // namespace engine
