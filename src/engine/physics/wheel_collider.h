#pragma once
#include "common/quat.h"
#include "common/vec.h"
#include "engine/core/behaviour.h"

namespace engine {

class PhysicsWorld;
struct BodyEntry;

// A wheel of the Rigidbody above it, on Bullet's raycast vehicle: a suspension ray along
// the body's down axis from this object's position (plus `center`).
class WheelCollider : public Behaviour {
 public:
  Vec3 center;
  float radius = 0.4f;
  float suspensionDistance = 0.3f;
  float suspensionSpring = 35000;  // newtons per metre
  float suspensionDamper = 4500;   // newtons per metre per second
  float frictionSlip = 2.0f;
  // driving, read in every physics step
  float motorTorque = 0;  // newton metres, positive drives forward
  float brakeTorque = 0;
  float steerAngle = 0;  // degrees about the body's up axis, positive turns right

  template <class R>
  static void reflect(R& r) {
    r.field("center", &WheelCollider::center);
    r.field("radius", &WheelCollider::radius);
    r.field("suspensionDistance", &WheelCollider::suspensionDistance);
    r.field("suspensionSpring", &WheelCollider::suspensionSpring);
    r.field("suspensionDamper", &WheelCollider::suspensionDamper);
    r.field("frictionSlip", &WheelCollider::frictionSlip);
    r.field("motorTorque", &WheelCollider::motorTorque);
    r.field("brakeTorque", &WheelCollider::brakeTorque);
    r.field("steerAngle", &WheelCollider::steerAngle);
  }

  // Revolutions per minute, positive rolling forward.
  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  // Where the visible wheel belongs: the suspension's end, turned by steering and rolling.
  void getWorldPose(Vec3& position, Quat& rotation) const;

  void onEnable() override;
  void onDisable() override;
  ~WheelCollider() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  BodyEntry* body_ = nullptr;  // the body that carries it, once the world has put it on one
  float rpm_ = 0;
  float rolled_ = 0;  // radians turned so far
  bool grounded_ = false;
};

}  // namespace engine
