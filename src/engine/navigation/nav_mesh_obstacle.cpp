/*
 * Boxes the collider triangles under its object and reports that box, with the one before it, to
 * the NavigationWorld for baking again.
 */
#include "engine/navigation/nav_mesh_obstacle.h"

#include "engine/navigation/navigation_world.h"
#include "engine/physics/collider.h"

namespace engine {

void NavMeshObstacle::refresh() {
  TriangleSoup shapes;
  for (const Collider* c : object().getAllInChildren<Collider>(true)) c->appendTriangles(shapes);
  if (shapes.vertices.empty()) return;
  Vec3 lo = shapes.vertices[0], hi = shapes.vertices[0];
  for (Vec3 v : shapes.vertices) {
    lo = Vec3::min(lo, v);
    hi = Vec3::max(hi, v);
  }
  if (auto* navigation = runtime().findService<NavigationWorld>()) {
    navigation->markChanged(lo, hi);
    if (marked_) navigation->markChanged(lastMin_, lastMax_);
  }
  // Remembered even when no world was found, so the next call still knows where the shapes stood.
  marked_ = true;
  lastMin_ = lo;
  lastMax_ = hi;
}

}  // namespace engine
