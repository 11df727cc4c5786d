#pragma once
#include <cmath>

#include "common/vec.h"
#include "engine/core/object.h"

// The ground a zone's box covers, from its position and scale: corner1 holds the smaller x and z and
// corner2 the larger (y 0), whatever the sign of the scale, so a mirrored box covers the same ground
// and lays the same grid; top is the height of its top face.
struct ZoneBox {
  Vec3 corner1, corner2;
  float top;
};

inline ZoneBox zoneBox(const engine::Object& zone) {
  Vec3 s = zone.localScale(), c = zone.position();
  float halfX = std::abs(s.x) * 0.5f, halfZ = std::abs(s.z) * 0.5f;
  return {{c.x - halfX, 0, c.z - halfZ}, {c.x + halfX, 0, c.z + halfZ}, c.y + s.y * 0.5f};
}
