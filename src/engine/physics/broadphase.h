#pragma once
// The Bullet side of physics. Only the physics sources include this header.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {

// Bullet's broadphase with a second tree for ray queries that leaves the terrains out. A
// terrain's bounds span the map, so in the shared tree a ray visits every node above it;
// ray queries walk the terrains themselves.
class Broadphase : public btDbvtBroadphase {
 public:
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

  // Like rayTest, over the proxies that are not terrains.
  void rayTestWithoutTerrains(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback);

 private:
  btDbvt rayTree_;
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
  int rayTreeChanges_ = 0;  // leaves added or removed since the tree was last built from the top
};

}  // namespace engine
