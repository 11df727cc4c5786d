#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const { return entry_ && entry_->owner ? entry_->owner->rb : nullptr; }

Object& Collider::bodyObject() const {
  Rigidbody* rb = attachedRigidbody();
  return rb ? rb->object() : object();
}

void Collider::changed() {
  if (world_) world_->queue(*entry_);
}

void Collider::onEnable() { PhysicsWorld::of(runtime()).add(*this); }

void Collider::onDisable() {
  if (world_) world_->remove(*this);
}

Collider::~Collider() {
  if (world_) world_->remove(*this);
}

namespace {

// Convex hull of points in the plane (monotone chain).
std::vector<Vec2> hull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vec2> h(p.size() * 2);
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k > 1 ? k - 1 : k);
  return h;
}

}  // namespace

// Any shape reads as the box of its bounds; the shapes that matter to navigation say more.
void Collider::appendTriangles(TriangleSoup& soup) const {
  std::unique_ptr<btCollisionShape> shape(makeShape(Vec3::one()));
  btVector3 lo, hi;
  shape->getAabb(btTransform::getIdentity(), lo, hi);
  Vec3 mid = toVec((lo + hi) * 0.5f), half = toVec((hi - lo) * 0.5f);
  int base = static_cast<int>(soup.vertices.size());
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
    soup.vertices.push_back(object().transformPoint(center() + mid + corner));
  }
  TriangleSoup::Volume volume;
  std::vector<Vec2> points;
  volume.minY = volume.maxY = soup.vertices[base].y;
  for (int i = base; i < base + 8; ++i) {
    points.push_back({soup.vertices[i].x, soup.vertices[i].z});
    volume.minY = std::min(volume.minY, soup.vertices[i].y);
    volume.maxY = std::max(volume.maxY, soup.vertices[i].y);
  }
  volume.footprint = hull(points);
  soup.volumes.push_back(std::move(volume));
  static constexpr int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                       {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : faces)
    for (int k : f) soup.indices.push_back(base + k);
}

// Over the bits, which is far cheaper than std::hash<float> and, with the other values the same,
// cannot miss a change of one. Zero is folded so that 0 and -0, being equal, hash alike.
std::size_t Collider::hashFloats(std::initializer_list<float> values) {
  std::size_t h = 1469598103934665603ull;
  for (float v : values) h = (h ^ (v == 0 ? 0u : std::bit_cast<std::uint32_t>(v))) * 1099511628211ull;
  return h;
}

}  // namespace engine
