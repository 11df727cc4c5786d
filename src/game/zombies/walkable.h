#pragma once
#include "common/vec.h"
#include "engine/navigation/nav_mesh.h"

namespace walkable {

// How far a zombie may be placed from where it was meant to stand.
inline constexpr float searchRadius = 500;

// The nearest point of the "Walkable" area within searchRadius of `p`. Looks close by first: a point
// found within the near box is the nearest of all, and the wide search costs a pass over many tiles.
bool nearestPoint(Vec3 p, engine::NavMeshHit& hit);

}  // namespace walkable
