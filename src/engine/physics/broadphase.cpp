#include "engine/physics/broadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Room for a moving body to move before its leaf is updated, as in Bullet's own tree.
constexpr btScalar leafMargin = 0.05f;

Proxy* proxyOf(const btBroadphaseProxy* proxy) {
  return static_cast<Proxy*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

struct LeafVisitor : btDbvt::ICollide {
  btBroadphaseRayCallback& callback;
  explicit LeafVisitor(btBroadphaseRayCallback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

}  // namespace

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
  btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                           collisionFilterMask, dispatcher);
  // every object the world adds names its Proxy; a terrain stays out of the ray tree
  Proxy* owner = proxyOf(proxy);
  if (owner && !owner->heightfield) {
    owner->rayLeaf = rayTree_.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    ++rayTreeChanges_;
  }
  return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  Proxy* owner = proxyOf(proxy);
  if (owner && owner->rayLeaf) {
    rayTree_.remove(owner->rayLeaf);
    owner->rayLeaf = nullptr;
    ++rayTreeChanges_;
  }
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  if (Proxy* owner = proxyOf(proxy); owner && owner->rayLeaf) {
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    rayTree_.update(owner->rayLeaf, volume, leafMargin);  // only when it has left its leaf
  }
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  // Built again from the top after many shapes came or went (a scene load), since leaves
  // inserted one by one make a deep tree; small steps keep it in shape otherwise.
  if (rayTreeChanges_ * 8 > rayTree_.m_leaves) {
    rayTree_.optimizeTopDown();
    rayTreeChanges_ = 0;
  } else {
    rayTree_.optimizeIncremental(1);
  }
}

void Broadphase::rayTestWithoutTerrains(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback) {
  LeafVisitor visitor(callback);
  rayTree_.rayTestInternal(rayTree_.m_root, from, to, callback.m_rayDirectionInverse, callback.m_signs,
                           callback.m_lambda_max, btVector3(0, 0, 0), btVector3(0, 0, 0), rayStack_, visitor);
}

}  // namespace engine
