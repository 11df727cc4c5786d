#pragma once
#include <limits>
#include <vector>

#include "common/vec.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// What a ray found. The shape is held weakly: a hit kept across frames reads as none
// once its shape is destroyed.
struct RaycastHit {
  Ref<Collider> collider;
  Vec3 point;
  Vec3 normal;
  float distance = 0;

  explicit operator bool() const { return static_cast<bool>(collider); }
  Object* gameObject() const { return collider ? &collider->object() : nullptr; }
  Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
  // The body's object, or the shape's own when it has none.
  Object* bodyObject() const { return collider ? &collider->bodyObject() : nullptr; }
  Object* root() const { return collider ? collider->object().root() : nullptr; }
};

// Scene queries of the current runtime's physics. They see trigger volumes too. A ray that
// starts inside a shape does not report that shape.
class Physics {
 public:
  static constexpr float infinity = std::numeric_limits<float>::infinity();
  // Every layer but "Ignore Raycast".
  static int defaultRaycastLayers();

  static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = infinity,
                      int layerMask = defaultRaycastLayers());
  static bool raycast(Vec3 origin, Vec3 direction, float maxDistance = infinity, int layerMask = defaultRaycastLayers());
  // Every shape along the ray, nearest first.
  static std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = infinity,
                                            int layerMask = defaultRaycastLayers());
  // Every shape touching the sphere, in no particular order.
  static std::vector<Collider*> overlapSphere(Vec3 center, float radius, int layerMask = -1);

  static Vec3 gravity();
  static void setGravity(Vec3 g);
};

}  // namespace engine
