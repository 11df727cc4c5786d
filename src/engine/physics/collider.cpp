#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include <functional>
#include <memory>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/world.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const { return entry_ && entry_->owner ? entry_->owner->rb : nullptr; }

Object& Collider::bodyObject() const {
  Rigidbody* rb = attachedRigidbody();
  return rb ? rb->object() : object();
}

void Collider::onEnable() { PhysicsWorld::of(runtime()).add(*this); }

void Collider::onDisable() {
  if (world_) world_->remove(*this);
}

Collider::~Collider() {
  if (world_) world_->remove(*this);
}

// Any shape reads as the box of its bounds; the shapes that matter to navigation say more.
void Collider::appendTriangles(TriangleSoup& soup) const {
  std::unique_ptr<btCollisionShape> shape(makeShape(Vec3::one()));
  btVector3 lo, hi;
  shape->getAabb(btTransform::getIdentity(), lo, hi);
  Vec3 mid = toVec((lo + hi) * 0.5f), half = toVec((hi - lo) * 0.5f);
  int base = static_cast<int>(soup.vertices.size());
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
    soup.vertices.push_back(object().transformPoint(center + mid + corner));
  }
  static constexpr int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                       {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : faces)
    for (int k : f) soup.indices.push_back(base + k);
}

std::size_t Collider::hashFloats(std::initializer_list<float> values) {
  std::size_t h = 1469598103934665603ull;
  for (float v : values) h = (h ^ std::hash<float>()(v)) * 1099511628211ull;
  return h;
}

}  // namespace engine
