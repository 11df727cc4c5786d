/*
 * Moves a character's capsule through the physics world by sweeping it. One move goes up by the
 * step height and any upward motion, then sideways, sliding along what it hits, then down by the
 * step and any falling motion. A Mover gathers one attempt's contact flags and ground state. A
 * climb that ends on ground too steep to stand on is dropped and tried again from the same start
 * without the step.
 */
#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

constexpr int slideIterations = 4;
constexpr float tiny = 1e-5f;

struct Mover {
  PhysicsWorld& world;
  const ColliderEntry& self;
  btCapsuleShape shape;
  float skin;
  float minGroundUp;  // cos(slopeLimit)
  int flags = 0;
  Vec3 groundNormal;
  bool grounded = false;

  // Moves as far along `delta` as it can; returns the hit or a miss (fraction 1).
  PhysicsWorld::SweepHit advance(Vec3& position, Vec3 delta) {
    float length = delta.magnitude();
    if (length < tiny) return {};
    Vec3 dir = delta / length;
    // Sweeps further by the skin and stops that much short of the hit: with length 1, skin 0.08
    // and fraction 0.5 it moves 0.54 - 0.08 = 0.46.
    PhysicsWorld::SweepHit hit = world.sweep(self, shape, position, position + dir * (length + skin), Quat{});
    if (hit.fraction >= 1) {
      position += delta;
      return {};
    }
    float travelled = std::max(hit.fraction * (length + skin) - skin, 0.0f);
    position += dir * std::min(travelled, length);
    return hit;
  }

  void slide(Vec3& position, Vec3 motion) {
    Vec3 remaining = motion;
    for (int i = 0; i < slideIterations && remaining.sqrMagnitude() > tiny * tiny; ++i) {
      Vec3 before = position;
      PhysicsWorld::SweepHit hit = advance(position, remaining);
      if (hit.fraction >= 1) return;
      flags |= hit.normal.y < -0.5f ? CharacterController::Above : CharacterController::Sides;
      Vec3 n = hit.normal;
      // too steep to walk on: push back horizontally, as a wall would
      if (n.y < minGroundUp) n = Vec3{n.x, 0, n.z}.normalized();
      if (n == Vec3{}) return;
      Vec3 left = remaining - (position - before);
      // Takes out the part that runs into the surface: (1, 0, 1) against normal (-1, 0, 0) leaves
      // (0, 0, 1).
      remaining = left - n * Vec3::dot(left, n);
    }
  }

  void drop(Vec3& position, float distance) {
    if (distance <= 0) return;
    PhysicsWorld::SweepHit hit = advance(position, {0, -distance, 0});
    if (hit.fraction >= 1) return;
    flags |= CharacterController::Below;
    grounded = true;
    // The contact normal stands when faceBelow finds no face; on an edge it can differ from the
    // normal of the face beside it.
    groundNormal = hit.normal;
    // look at the face itself, just past the contact away from the capsule's axis
    Vec3 outward = Vec3{hit.point.x - position.x, 0, hit.point.z - position.z}.normalized() * 0.02f;
    Vec3 face;
    if (world.faceBelow(self, hit.point + outward + Vec3{0, 0.05f, 0}, 0.2f, face)) groundNormal = face;
  }
};

}  // namespace

btCollisionShape* CharacterController::makeShape(Vec3) const {
  float r = std::max(radius_, 1e-3f);
  // Bullet wants the height between the cap centres: height 2 and radius 0.5 give 1.
  return new btCapsuleShape(r, std::max(height_ - 2 * r, 0.0f));
}

std::size_t CharacterController::shapeHash() const {
  return hashFloats({height_, radius_, detectCollisions_ ? 1.0f : 0.0f});
}

int CharacterController::move(Vec3 motion) {
  Object& o = object();
  PhysicsWorld& world = PhysicsWorld::of(runtime());
  if (!entry_ || !isActiveAndEnabled()) return flags_ = None;
  world.sync();
  float r = std::max(radius_, 1e-3f);
  Vec3 offset = o.rotation() * center();
  Vec3 start = o.position() + offset;
  float up = std::cos(slopeLimit * mathf::deg2rad);

  auto attempt = [&](float step, Mover& m) {
    Vec3 p = start;
    Vec3 horizontal{motion.x, 0, motion.z};
    // Without horizontal motion there is no step to climb, so the capsule is not lifted.
    float usedStep = horizontal.sqrMagnitude() > tiny * tiny ? step : 0.0f;
    float rise = std::max(motion.y, 0.0f) + usedStep;
    float risen = 0;
    if (rise > 0) {
      Vec3 before = p;
      if (m.advance(p, {0, rise, 0}).fraction < 1) m.flags |= Above;
      risen = p.y - before.y;
    }
    m.slide(p, horizontal);
    // Only the lift beyond the wanted upward motion is taken back: motion 0.1 and risen 0.25 give
    // a drop of 0.15.
    float stepUsed = std::max(risen - std::max(motion.y, 0.0f), 0.0f);
    m.drop(p, stepUsed + std::max(-motion.y, 0.0f));
    return p;
  };

  Mover m{world, *entry_, btCapsuleShape(r, std::max(height_ - 2 * r, 0.0f)), std::max(skinWidth, 1e-3f), up};
  Vec3 end = attempt(stepOffset, m);
  // a step that lands on ground too steep to stand on does not count: move again without it
  if (stepOffset > 0 && end.y > start.y + tiny && m.grounded && m.groundNormal.y < up) {
    Mover flat{world, *entry_, btCapsuleShape(r, std::max(height_ - 2 * r, 0.0f)), m.skin, up};
    end = attempt(0, flat);
    m.flags = flat.flags;
  }
  Vec3 before = o.position();
  o.setPosition(end - offset);
  world.follow(*entry_);
  float dt = Time::deltaTime();
  // Measured from the distance really covered, so a blocked move gives a lower velocity than was
  // asked for.
  velocity_ = dt > 0 ? (o.position() - before) / dt : Vec3{};
  return flags_ = m.flags;
}

}  // namespace engine
