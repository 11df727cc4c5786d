/*
 * Finds the closest walkable point in two passes, trying a 4-unit search before the 500-unit one.
 */
#include "game/zombies/walkable.h"

namespace walkable {

bool nearestPoint(Vec3 p, engine::NavMeshHit& hit) {
  constexpr float near = 4;
  int mask = 1 << engine::NavMesh::getAreaFromName("Walkable");
  // A hit in a corner of the box can be farther than 4 while a nearer point lies just outside, so
  // it does not count.
  if (engine::NavMesh::samplePosition(p, hit, near, mask) && hit.distance <= near) return true;
  return engine::NavMesh::samplePosition(p, hit, searchRadius, mask);
}

}  // namespace walkable
