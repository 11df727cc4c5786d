/*
 * Passes a Rigidbody's calls on to its Bullet body, which the PhysicsWorld holds in a BodyEntry
 * while the component is enabled. A set world_ is the sign that entry_ can be used; without it,
 * setters and forces do nothing and getters return defaults. Forces become impulses on the Bullet
 * body at once, after changed fields such as the mass are applied.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Turns a force of the given mode into the impulse it gives over one physics step.
btVector3 impulseOf(Vec3 amount, ForceMode mode, float mass) {
  // With a step of 0.02, mass 2 and amount 10, the impulses are 0.2, 0.4, 10 and 20, so the speed
  // changes by 0.1, 0.2, 5 and 10.
  switch (mode) {
    case ForceMode::Force: return toBt(amount * Time::fixedDeltaTime);
    case ForceMode::Acceleration: return toBt(amount * (Time::fixedDeltaTime * mass));
    case ForceMode::Impulse: return toBt(amount);
    case ForceMode::VelocityChange: return toBt(amount * mass);
  }
  return {0, 0, 0};
}

}  // namespace

void Rigidbody::onEnable() { PhysicsWorld::of(runtime()).add(*this); }

void Rigidbody::onDisable() {
  if (world_) world_->remove(*this);
}

Rigidbody::~Rigidbody() {
  // Covers an object destroyed while still registered, which would leave the world with a dangling
  // pointer.
  if (world_) world_->remove(*this);
}

Vec3 Rigidbody::velocity() const { return world_ ? toVec(entry_->body->getLinearVelocity()) : Vec3{}; }

void Rigidbody::setVelocity(Vec3 v) {
  if (!world_) return;
  entry_->body->setLinearVelocity(toBt(v));
  // Bullet does not move a sleeping body, and setting its velocity does not wake it. A zero
  // velocity lets it sleep on.
  if (v != Vec3{}) entry_->body->activate(true);
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  if (!world_) return;
  entry_->body->setAngularVelocity(toBt(w));
  if (w != Vec3{}) entry_->body->activate(true);
}

bool Rigidbody::isSleeping() const { return world_ && !entry_->body->isActive(); }

Vec3 Rigidbody::centerOfMass() const { return world_ ? entry_->comLocal : centerOfMass_; }

void Rigidbody::setCenterOfMass(Vec3 local) {
  customCenterOfMass_ = true;
  centerOfMass_ = local;
  // The entry's comLocal is not touched here, so centerOfMass() returns the old value until the
  // body is rebuilt.
  if (world_) entry_->dirty = true;
}

Vec3 Rigidbody::worldCenterOfMass() const { return object().transformPoint(centerOfMass()); }

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (!world_ || isKinematic) return;
  world_->refresh(*entry_);
  btRigidBody& b = *entry_->body;
  // The floor keeps a zero or negative mass from cancelling or reversing the modes that scale by
  // mass.
  b.applyCentralImpulse(impulseOf(force, mode, std::max(mass, 1e-4f)));
  b.activate(true);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  if (!world_ || isKinematic) return;
  world_->refresh(*entry_);
  btRigidBody& b = *entry_->body;
  // Bullet takes the point relative to the centre of mass, in world axes; the offset is what
  // produces spin.
  b.applyImpulse(impulseOf(force, mode, std::max(mass, 1e-4f)), toBt(worldPoint) - b.getCenterOfMassPosition());
  b.activate(true);
}

void Rigidbody::addExplosionForce(float force, Vec3 origin, float radius, float upwardsModifier, ForceMode mode) {
  if (!world_ || isKinematic) return;
  Vec3 centre = toVec(entry_->body->getCenterOfMassPosition());
  // Lowering the origin tilts the push upwards. With the origin at zero, centre (3,0,0), modifier
  // 4 and radius 10, the distance is 5 and the falloff 0.5, so a force of 100 gives (30,40,0).
  Vec3 from = origin - Vec3{0, upwardsModifier, 0};
  Vec3 away = centre - from;
  float distance = away.magnitude();
  if (radius > 0 && distance > radius) return;
  // A radius of zero or less means no limit and no falloff.
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  Vec3 direction = distance > 1e-5f ? away / distance : Vec3::up();
  addForce(direction * (force * falloff), mode);
}

void Rigidbody::movePosition(Vec3 position) {
  if (!world_) return;
  if (!isKinematic) {
    object().setPosition(position);
    return;
  }
  // A kinematic body only records its target here; a later call replaces one not yet used.
  entry_->moveTo = true;
  entry_->targetPosition = position;
}

}  // namespace engine
