/*
 * Registers a wheel with the physics world and works out where its visible mesh belongs, from
 * Bullet's vehicle when there is one and from the object's own transform otherwise.
 */
#include "engine/physics/wheel_collider.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine {

void WheelCollider::onEnable() { PhysicsWorld::of(runtime()).add(*this); }

void WheelCollider::onDisable() {
  if (world_) world_->remove(*this);
}

WheelCollider::~WheelCollider() {
  // remove() clears world_, so this does nothing after an onDisable().
  if (world_) world_->remove(*this);
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  Object& o = object();
  int index = -1;
  btRaycastVehicle* vehicle = world_ ? world_->vehicleOf(*this, index) : nullptr;
  Quat steer = Quat::angleAxis(steerAngle, Vec3::up());
  Quat roll = Quat::angleAxis(rolled_ * mathf::rad2deg, Vec3::right());
  if (!vehicle) {
    position = o.transformPoint(center);
    rotation = o.rotation() * steer * roll;
    return;
  }
  const btWheelInfo& info = vehicle->getWheelInfo(index);
  // The wheel centre hangs from the hard point, down the ray by the current suspension length.
  position = toVec(info.m_raycastInfo.m_hardPointWS + info.m_raycastInfo.m_wheelDirectionWS * info.m_raycastInfo.m_suspensionLength);
  rotation = toQuat(vehicle->getRigidBody()->getWorldTransform().getRotation()) * steer * roll;
}

}  // namespace engine
