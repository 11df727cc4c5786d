#pragma once
#include <array>

#include "common/vec.h"

// One cell of the region grid: its rectangle on the ground, its centre and whether it is awake.
class WorldRegion {
 public:
  float radius = 0;
  bool visible = true;
  Vec2 gridPosition;
  Vec3 position;
  std::array<Vec2, 2> nodes;  // minimum corner, maximum corner (x, z)

  WorldRegion(Vec2 _gridPosition, Vec3 _position, std::array<Vec2, 2> _nodes)
      : gridPosition(_gridPosition), position(_position), nodes(_nodes) {}

  // Strictly inside: a point on a border line belongs to no region.
  bool contains(Vec3 p) const { return nodes[0].x < p.x && p.x < nodes[1].x && nodes[0].y < p.z && p.z < nodes[1].y; }
};
