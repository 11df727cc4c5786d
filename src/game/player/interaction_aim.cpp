/*
 * Picks the interactable the player means in two passes, a single ray and then a sphere of shapes
 * filtered by cone and line of sight, and tests the view against a flat water surface. It holds no
 * state; the caller's layer mask decides both what can be found and what can block.
 */
#include "game/player/interaction_aim.h"

#include <cmath>
#include <limits>

#include "common/mathf.h"
#include "engine/physics/physics.h"
#include "game/items/pickups/interactable.h"

namespace interaction_aim {

namespace {

Interactable* taggedInteractable(engine::Object& shapeObject) {
  engine::Object* root = shapeObject.root();
  return root->compareTag("Interactable") ? root->get<Interactable>() : nullptr;
}

// Nothing stands between the eye and the point but the candidate itself (the ground it lies on
// may end the sight line just short of its centre).
bool inSight(Vec3 eye, Vec3 point, engine::Object& candidateRoot, int layerMask) {
  // Needs point and eye apart, since it divides by their distance; the caller's along > 0 check
  // ensures that.
  Vec3 toPoint = point - eye;
  float distance = toPoint.magnitude();
  engine::RaycastHit hit;
  if (!engine::Physics::raycast(eye, toPoint / distance, hit, distance, layerMask)) return true;
  return hit.gameObject()->root() == &candidateRoot || hit.distance > distance - 0.3f;
}

}  // namespace

Interactable* interactableInView(Vec3 eye, Vec3 forward, float reach, int layerMask) {
  engine::RaycastHit hit;
  if (engine::Physics::raycast(eye, forward, hit, reach, layerMask))
    if (Interactable* looked = taggedInteractable(*hit.gameObject())) return looked;

  const float slope = std::tan(coneDegrees * mathf::deg2rad);
  Interactable* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::infinity();
  for (engine::Collider* shape : engine::Physics::overlapSphere(eye, reach, layerMask)) {
    Interactable* candidate = taggedInteractable(shape->object());
    if (!candidate) continue;
    Vec3 centre = shape->object().transformPoint(shape->center());
    Vec3 toCentre = centre - eye;
    float along = Vec3::dot(toCentre, forward);
    float distance = toCentre.magnitude();
    // A shape can touch the sphere with its centre beyond reach, so the centre is tested too.
    // These cheap tests come before the sight ray.
    if (along <= 0 || distance > reach || distance >= nearestDistance) continue;
    float off = (toCentre - forward * along).magnitude();
    // The allowed offset grows with depth: 2 units ahead it is 0.15 + 2 * 0.0875 = 0.325.
    if (off > coneTipRadius + along * slope) continue;
    if (!inSight(eye, centre, *shape->object().root(), layerMask)) continue;
    nearest = candidate;
    nearestDistance = distance;
  }
  return nearest;
}

bool waterInView(Vec3 eye, Vec3 forward, float reach, float waterLevel, int layerMask) {
  // Past this check the eye is above the surface and the ray points down, so the division is never
  // by zero: 1.5 above with forward.y at -0.5 gives 3.
  if (eye.y <= waterLevel || forward.y >= 0) return false;
  float distance = (eye.y - waterLevel) / -forward.y;
  return distance <= reach && !engine::Physics::raycast(eye, forward, distance, layerMask);
}

}  // namespace interaction_aim
