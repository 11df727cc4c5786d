#pragma once
#include "common/quat.h"
#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class PhysicsWorld;
struct JointEntry;

// Ties the Rigidbody on its object to `connectedBody` (or to its place in the world when
// there is none) at `anchor`, as a ragdoll's bones are tied: the anchor points stay
// together, and the bone turns within limits about `axis` (twist) and the two axes across
// it. How the bodies stand when the joint is first tied to its connected body is its rest
// pose. Bodies tied by a joint do not collide with each other; a joint whose connected body
// is destroyed lets go.
class CharacterJoint : public Behaviour {
 public:
  Ref<Rigidbody> connectedBody;
  Vec3 anchor;                   // in the object's own axes
  Vec3 axis = {1, 0, 0};         // twist axis, in the object's own axes
  Vec3 swingAxis = {0, 1, 0};    // swing 1 turns about this axis; swing 2 about the third
  float lowTwistLimit = -20;     // degrees
  float highTwistLimit = 70;     // degrees
  float swing1Limit = 40;        // degrees either way
  float swing2Limit = 40;        // degrees either way

  template <class R>
  static void reflect(R& r) {
    r.field("connectedBody", &CharacterJoint::connectedBody);
    r.field("anchor", &CharacterJoint::anchor);
    r.field("axis", &CharacterJoint::axis);
    r.field("swingAxis", &CharacterJoint::swingAxis);
    r.field("lowTwistLimit", &CharacterJoint::lowTwistLimit);
    r.field("highTwistLimit", &CharacterJoint::highTwistLimit);
    r.field("swing1Limit", &CharacterJoint::swing1Limit);
    r.field("swing2Limit", &CharacterJoint::swing2Limit);
  }

  void onEnable() override;
  void onDisable() override;
  ~CharacterJoint() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  JointEntry* entry_ = nullptr;
};

}  // namespace engine
