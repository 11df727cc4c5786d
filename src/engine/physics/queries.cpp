/*
 * Answers rays, sphere overlaps and character sweeps against the Bullet world and turns what
 * Bullet finds into colliders, points and normals. A query fills a callback on the stack whose
 * needsCollision drops whole objects by their Proxy; for rays, overlaps and sweeps,
 * addSingleResult then resolves the compound child and checks that collider's own layer. Raycasts
 * take the terrains first, then the broadphase's tree without them. Raycasts and overlaps sync
 * pending additions beforehand, while sweep and faceBelow use the Bullet world as it stands.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/heightfield.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Caps raycast lengths: an infinite maxDistance would put the end point at infinity, or at NaN on
// an axis where the direction is 0, and hit fractions would mean nothing.
constexpr float longestRay = 1e5f;

const Proxy* proxyOf(const btCollisionObject* o) { return o ? static_cast<const Proxy*>(o->getUserPointer()) : nullptr; }

// Body compounds may hold shapes on several layers, so they pass here and each hit is checked.
bool mayMatch(const btBroadphaseProxy* proxy, int layerMask) {
  const Proxy* p = proxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!p) return false;
  // The layer is left out on purpose: a body whose own layer is masked out may still hold a child
  // on a wanted one.
  if (p->kind == Proxy::Kind::Body) return p->solid;
  return LayerMask::contains(layerMask, p->layer);
}

// Serves both kinds of raycast. With `all` null it keeps the nearest hit and shrinks
// m_closestHitFraction; with `all` set the fraction stays at 1, so a near hit does not hide those
// behind it.
struct RayCallback : btCollisionWorld::RayResultCallback {
  Vec3 origin, direction;
  float length;
  int layerMask;
  std::vector<RaycastHit>* all;
  RaycastHit closest;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Proxy* p = proxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // Terrains with their own object are refused here because raycast() has already walked them;
    // taking them again would report them twice.
    return p && !p->heightfield && mayMatch(proxy, layerMask);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index in m_triangleIndex; -1 stands for a shape
    // without such information.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = PhysicsWorld::colliderOf(r.m_collisionObject, child);
    // a ray that starts inside a shape does not see it
    if (!c || !LayerMask::contains(layerMask, c->object().layer()) || r.m_hitFraction <= 1e-6f)
      return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit;
    hit.collider = c;
    // The fraction is relative to the current length, so 0.25 of a 40 unit ray is a distance of
    // 10. The length must therefore match the end points given to Bullet.
    hit.distance = r.m_hitFraction * length;
    hit.point = origin + direction * hit.distance;
    hit.normal = toVec(n).normalized();
    if (all) {
      all->push_back(hit);
      return m_closestHitFraction;
    }
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    closest = hit;
    // The returned fraction is Bullet's new limit, so farther candidates can be skipped.
    return r.m_hitFraction;
  }
};

// Where the segment from `from` to `to` enters a box centred on the origin: the fraction and
// the face's normal. A segment that starts inside or on the box does not enter it.
bool enterBox(const btVector3& from, const btVector3& to, const btVector3& half, float& fraction, btVector3& normal) {
  // Slab test: the segment is inside the box where its spans between the three pairs of faces
  // overlap. From (-5,0,0) to (5,0,0) with half extents of 1, x gives 0.4 to 0.6 and y and z are
  // parallel, so it enters at 0.4 with normal (-1,0,0).
  btVector3 d = to - from;
  float enter = 0, exit = 1;
  int face = -1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing would fail, and the segment either misses
    // altogether or is not limited by this axis.
    if (d[i] == 0) {
      if (std::fabs(from[i]) > half[i]) return false;
      continue;
    }
    float a = (-half[i] - from[i]) / d[i], b = (half[i] - from[i]) / d[i];
    if (a > b) std::swap(a, b);
    // The latest entry decides the face. A box behind the start has a negative exit and one past
    // the end an entry above 1, so both fail the test below.
    if (a > enter) {
      enter = a;
      face = i;
    }
    exit = std::min(exit, b);
    if (enter > exit) return false;
  }
  // No entry came after fraction 0, so the segment starts inside the box or on its surface.
  if (face < 0) return false;
  fraction = enter;
  normal.setZero();
  normal[face] = d[face] > 0 ? -1 : 1;
  return true;
}

// Bullet's world ray walk, over the broadphase's tree without terrains. Boxes, most of the
// static world, take the exact test rather than Bullet's general convex cast.
struct RayWalk : btBroadphaseRayCallback {
  btTransform from, to;
  RayCallback& query;

  RayWalk(const btVector3& a, const btVector3& b, RayCallback& q)
      : from(btMatrix3x3::getIdentity(), a), to(btMatrix3x3::getIdentity(), b), query(q) {
    btVector3 d = (b - a).normalized();
    for (int i = 0; i < 3; ++i) {
      // These fields feed the tree's own box tests. The large value stands in for the inverse of a
      // zero component, and m_lambda_max is the ray's length along the unit direction.
      m_rayDirectionInverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1 / d[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = d.dot(b - a);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than a hit at the very start.
    if (query.m_closestHitFraction == 0) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!query.needsCollision(o->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
      btCollisionWorld::rayTestSingle(from, to, o, shape, o->getWorldTransform(), query);
      return true;
    }
    const btTransform& t = o->getWorldTransform();
    float fraction;
    btVector3 normal;
    // Both ends move into the box's own axes, where enterBox can work. A rigid transform keeps
    // ratios along the segment, so the fraction holds in the world too; only the normal has to be
    // turned back.
    if (enterBox(t.invXform(from.getOrigin()), t.invXform(to.getOrigin()),
                 static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), fraction, normal) &&
        fraction < query.m_closestHitFraction) {
      btCollisionWorld::LocalRayResult r(o, nullptr, t.getBasis() * normal, fraction);
      query.addSingleResult(r, true);
    }
    return true;
  }
};

// Hands a height field's crossings to the query, as Bullet's walk over its triangles would.
struct HeightfieldRay : Heightfield::RayHits {
  RayCallback& query;
  const btCollisionObject& object;

  HeightfieldRay(RayCallback& q, const btCollisionObject& o) : query(q), object(o) {}

  float hit(float fraction, const btVector3& normal) override {
    // A terrain is one shape with no children, so there is no shape information to pass. The
    // normal arrives in the terrain's axes and is turned to world axes.
    btCollisionWorld::LocalRayResult r(&object, nullptr, object.getWorldTransform().getBasis() * normal, fraction);
    return query.addSingleResult(r, true);
  }
};

// Gathers each touching collider once, although one pair can produce several contact points.
// Triggers are not filtered out.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* query;
  int layerMask;
  std::vector<Collider*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return mayMatch(proxy, layerMask); }

  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet may put the query object on either side of the pair, so the other object and its
    // child index must be taken from the same side.
    bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = PhysicsWorld::colliderOf(other, firstIsQuery ? index1 : index0);
    if (c && LayerMask::contains(layerMask, c->object().layer()) && std::find(found.begin(), found.end(), c) == found.end())
      found.push_back(c);
    return 0;
  }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  const ProjectSettings* settings;
  const btCollisionObject* self;
  int layer;
  btVector3 motion;
  PhysicsWorld::SweepHit best;

  SweepCallback(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Proxy* p = proxyOf(o);
    if (!p || o == self || p->trigger || !p->solid) return false;
    // A body passes whatever its layer, as its children are checked one by one in addSingleResult.
    return p->kind == Proxy::Kind::Body || settings->collides(layer, p->layer);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = PhysicsWorld::colliderOf(r.m_hitCollisionObject, child);
    if (!c || c->isTrigger() || !settings->collides(layer, c->object().layer())) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces that the motion leaves or only grazes must not stop it, or a character touching a
    // wall could not step away. Moving by (0,0,2), a normal of (0,0,1) gives 2 and is dropped,
    // while (0,0,-1) gives -2 and counts.
    if (n.dot(motion) > -1e-4f * motion.length()) return m_closestHitFraction;  // moving away from it
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    best.fraction = r.m_hitFraction;
    best.normal = toVec(n).normalized();
    // Despite its name, Bullet gives this point in world space for convex sweeps.
    best.point = toVec(r.m_hitPointLocal);
    return r.m_hitFraction;
  }
};

// The base class keeps the nearest hit and its world normal; the filter keeps the ray off the
// character's own object, triggers and bodies without solid shapes.
struct FaceCallback : btCollisionWorld::ClosestRayResultCallback {
  const ProjectSettings* settings;
  const btCollisionObject* self;
  int layer;
  FaceCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Proxy* p = proxyOf(o);
    return p && o != self && !p->trigger && p->solid && settings->collides(layer, p->layer);
  }
};

}  // namespace

// `normal` is written only when a face is found.
bool PhysicsWorld::faceBelow(const ColliderEntry& character, Vec3 from, float length, Vec3& normal) {
  btVector3 a = toBt(from), b = toBt(from + Vec3::down() * length);
  FaceCallback cb(a, b);
  cb.settings = &settings_;
  cb.self = character.object.get();
  cb.layer = character.collider->object().layer();
  world_->rayTest(a, b, cb);
  if (!cb.hasHit()) return false;
  normal = toVec(cb.m_hitNormalWorld).normalized();
  return true;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit* hit,
                           std::vector<RaycastHit>* all) {
  Vec3 d = direction.normalized();
  // Written as a negation so that a NaN distance is refused along with zero and negative ones.
  if (d == Vec3{} || !(maxDistance > 0)) return false;
  prepareQueries();
  RayCallback cb;
  cb.origin = origin;
  cb.direction = d;
  cb.length = std::min(maxDistance, longestRay);
  cb.layerMask = layerMask;
  cb.all = all;
  btVector3 from = toBt(origin), to = toBt(origin + d * cb.length);
  for (ColliderEntry* e : terrains_) {
    if (!LayerMask::contains(layerMask, e->proxy.layer)) continue;
    const btTransform& t = e->object->getWorldTransform();
    HeightfieldRay hits(cb, *e->object);
    // Each terrain starts from the nearest fraction so far, so an earlier terrain's hit limits the
    // later ones.
    e->proxy.heightfield->raycast(t.invXform(from), t.invXform(to), cb.m_closestHitFraction, hits);
  }
  // The rest only needs to be searched up to the terrain: a shorter ray visits less of the tree.
  if (!all && cb.closest) {
    // Length, fraction and end point have to change together. With a terrain hit at 30 on a ray of
    // 100, the ray becomes 30 long, and a box at 15 then reports fraction 0.5, which gives 15
    // again.
    cb.length = cb.closest.distance;
    cb.m_closestHitFraction = 1;
    to = toBt(origin + d * cb.length);
  }
  // Built after the shortening, because it copies the end points and works out its length from
  // them.
  RayWalk walk(from, to, cb);
  broadphase_->rayTestWithoutTerrains(from, to, walk);
  if (all) {
    // Terrain hits come first and the tree reports in no order of distance.
    std::sort(all->begin(), all->end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return !all->empty();
  }
  if (!cb.closest) return false;
  if (hit) *hit = cb.closest;
  return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, int layerMask) {
  prepareQueries();
  // A zero or negative radius becomes a tiny sphere, so the call then acts as a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  OverlapCallback cb;
  cb.query = &query;
  cb.layerMask = layerMask;
  world_->contactTest(&query, cb);
  return cb.found;
}

PhysicsWorld::SweepHit PhysicsWorld::sweep(const ColliderEntry& character, const btConvexShape& shape, Vec3 from,
                                           Vec3 to, Quat rotation) {
  btVector3 a = toBt(from), b = toBt(to);
  SweepCallback cb(a, b);
  cb.settings = &settings_;
  cb.self = character.object.get();
  cb.layer = character.collider->object().layer();
  cb.motion = b - a;
  // A move shorter than a millionth of a unit has no usable direction; the default result,
  // fraction 1, means nothing was hit.
  if (cb.motion.length2() < 1e-12f) return {};
  btQuaternion r = toBt(rotation);
  // Both ends share one rotation, so the shape slides without turning.
  world_->convexSweepTest(&shape, btTransform(r, a), btTransform(r, b), cb, 0);
  return cb.best;
}

// --- the static interface ------------------------------------------------------

int Physics::defaultRaycastLayers() {
  int ignore = Layers::nameToLayer("Ignore Raycast");
  // Without such a layer the mask is -1, every bit set. If its index were 2, the result would be
  // ~4, every bit but bit 2.
  return ignore < 0 ? -1 : ~(1 << ignore);
}

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
  // Cleared first, so a miss does not leave an earlier hit in the caller's variable.
  hit = {};
  return PhysicsWorld::current().raycast(origin, direction, maxDistance, layerMask, &hit, nullptr);
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
  return PhysicsWorld::current().raycast(origin, direction, maxDistance, layerMask, nullptr, nullptr);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  PhysicsWorld::current().raycast(origin, direction, maxDistance, layerMask, nullptr, &hits);
  return hits;
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, int layerMask) {
  return PhysicsWorld::current().overlapSphere(center, radius, layerMask);
}

Vec3 Physics::gravity() { return toVec(PhysicsWorld::current().dynamics().getGravity()); }

void Physics::setGravity(Vec3 g) {
  PhysicsWorld& w = PhysicsWorld::current();
  w.dynamics().setGravity(toBt(g));
  // Resets the mass recorded as applied to each body, so the next refresh sees a difference and
  // applies the body's parameters again.
  w.gravityChanged();
}

}  // namespace engine
