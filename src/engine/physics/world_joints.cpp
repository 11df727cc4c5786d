// The PhysicsWorld's joints: each CharacterJoint tied as a Bullet constraint between its body
// and the connected one (or the world), tied again when either body is rebuilt.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Only registers the joint; the constraint is made later by tieJoints. A missing Rigidbody draws a
// warning, but the joint stays listed and can be tied once there is one.
void PhysicsWorld::add(CharacterJoint& j) {
  if (j.world_) return;
  if (!j.object().get<Rigidbody>())
    Log::warning("CharacterJoint on '" + j.object().name() + "' needs a Rigidbody on its object");
  auto e = std::make_unique<JointEntry>();
  e->joint = &j;
  e->index = joints_.size();
  j.world_ = this;
  j.entry_ = e.get();
  joints_.push_back(std::move(e));
  jointsDirty_ = needsSync_ = true;
}

void PhysicsWorld::remove(CharacterJoint& j) {
  if (j.world_ != this) return;
  JointEntry* e = j.entry_;
  // Must come before the entry goes, since the bodies' joint lists still point to it and the
  // Bullet world to its constraint.
  untie(*e);
  j.world_ = nullptr;
  j.entry_ = nullptr;
  removeByIndex(joints_, *e);
}

namespace {

// Twist along `axis`, swing 1 about `swingAxis` made square to it, swing 2 about the third.
btMatrix3x3 jointAxes(Vec3 axis, Vec3 swingAxis) {
  btVector3 x = toBt(axis), y = toBt(swingAxis), z;
  x = x.fuzzyZero() ? btVector3(1, 0, 0) : x.normalized();
  // Removes the part of y along x: axis (1, 0, 0) with swing axis (1, 1, 0) leaves (0, 1, 0). A
  // parallel swing axis leaves nothing, and btPlaneSpace1 then supplies a perpendicular.
  y -= x * x.dot(y);
  if (y.fuzzyZero()) btPlaneSpace1(x, y, z);
  y.normalize();
  z = x.cross(y);
  // The constructor takes its numbers row by row, so x, y and z end up as the columns.
  return {x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()};
}

btTransform poseOf(const Object& o) { return toBt(o.rotation(), o.position()); }

}  // namespace

void PhysicsWorld::tieJoints() {
  jointsDirty_ = false;
  for (auto& j : joints_) {
    Rigidbody* other = j->joint->connectedBody.get();
    // The constraint is tested first because body is set only while one exists. The rebuild counts
    // reveal a body that was rebuilt behind the same entry.
    bool current = j->constraint && j->bodyRebuilds == j->body->rebuilds &&
                   other == (j->connected ? j->connected->rb : nullptr) &&
                   (!j->connected || j->connectedRebuilds == j->connected->rebuilds);
    if (current) continue;
    untie(*j);
    tie(*j);
  }
}

void PhysicsWorld::tie(JointEntry& j) {
  CharacterJoint& joint = *j.joint;
  Rigidbody* own = joint.object().get<Rigidbody>();
  Rigidbody* other = joint.connectedBody.get();
  if (!own || own->world_ != this || own == other || (other && other->world_ != this)) return;
  if (j.rested && j.restedWith && !other) return;  // its connected body is gone: it lets go
  // The rest pose is taken once for a given connected body. Tying again after a rebuild reuses it;
  // otherwise the bend of that moment would become the new zero.
  if (!j.rested || j.restedWith != other) {
    const Object& o = own->object();
    btTransform world = poseOf(o) * btTransform(jointAxes(joint.axis, joint.swingAxis), btVector3(0, 0, 0));
    world.setOrigin(toBt(o.transformPoint(joint.anchor)));
    j.frameOnBody = poseOf(o).inverse() * world;
    // Without a connected body the frame stays in world space, as Bullet's fixed body sits at the
    // origin.
    j.frameOnConnected = other ? poseOf(other->object()).inverse() * world : world;
    j.rested = true;
    j.restedWith = other;
  }
  j.body = own->entry_;
  j.connected = other ? other->entry_ : nullptr;
  j.bodyRebuilds = j.body->rebuilds;
  j.connectedRebuilds = j.connected ? j.connected->rebuilds : 0;
  // Bullet's body frames sit at the centre of mass
  auto atMass = [](btTransform frame, const BodyEntry* b) {
    if (b) frame.setOrigin(frame.getOrigin() - toBt(b->comLocal));
    return frame;
  };
  btRigidBody& connected = j.connected ? *j.connected->body : btTypedConstraint::getFixedBody();
  j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
      *j.body->body, connected, atMass(j.frameOnBody, j.body), atMass(j.frameOnConnected, j.connected), RO_XYZ);
  btGeneric6DofSpring2Constraint& c = *j.constraint;
  c.setLinearLowerLimit(btVector3(0, 0, 0));
  c.setLinearUpperLimit(btVector3(0, 0, 0));
  // Swapped limits are put in order, since Bullet treats a lower limit above the upper one as a
  // free axis.
  float low = std::min(joint.lowTwistLimit, joint.highTwistLimit), high = std::max(joint.lowTwistLimit, joint.highTwistLimit);
  // Swing 1 is the middle angle of RO_XYZ, which cannot pass 90 degrees.
  float swing1 = std::clamp(joint.swing1Limit, 0.0f, 89.0f), swing2 = std::clamp(joint.swing2Limit, 0.0f, 179.0f);
  c.setAngularLowerLimit(btVector3(low, -swing1, -swing2) * mathf::deg2rad);
  c.setAngularUpperLimit(btVector3(high, swing1, swing2) * mathf::deg2rad);
  // The true turns off collisions between the two joined bodies.
  world_->addConstraint(&c, true);
  j.body->joints.push_back(&j);
  if (j.connected) j.connected->joints.push_back(&j);
}

// Does nothing for an untied joint. The rest frames are kept for the next tie.
void PhysicsWorld::untie(JointEntry& j) {
  if (!j.constraint) return;
  world_->removeConstraint(j.constraint.get());
  j.constraint.reset();
  // a body held at rest by the joint would otherwise sleep on where it hung
  j.body->body->activate(true);
  std::erase(j.body->joints, &j);
  if (j.connected) {
    j.connected->body->activate(true);
    std::erase(j.connected->joints, &j);
  }
  j.body = j.connected = nullptr;
}

}  // namespace engine
