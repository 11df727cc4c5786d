/*
 * Turns the driver's input into wheel torques and steering in fixedUpdate(), and puts the visible
 * wheels where the suspension has them in update(). The front wheels steer and the rear ones
 * drive. The results are left in the WheelCollider fields for the physics step to pick up.
 */
#include "engine/physics/vehicle_controller.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/input/input.h"

namespace engine {

void VehicleController::readControls(float& throttle, float& steer, bool& brake) const {
  throttle = steer = 0;
  // Without active control the rear wheels stay on the hand brake.
  brake = !activeControl;
  if (!activeControl) return;
  if (controlMode == VehicleControlMode::Touch) {
    throttle = accelForward - accelBack;
    steer = steering;
    brake = handBrake;
  } else if (const Input* input = runtime().findService<Input>()) {
    throttle = input->getAxis("Vertical");
    steer = input->getAxis("Horizontal");
  }
  throttle = mathf::clamp(throttle, -1, 1);
  steer = mathf::clamp(steer, -1, 1);
}

void VehicleController::fixedUpdate() {
  float throttle, steer;
  bool brake;
  readControls(throttle, steer, brake);
  Rigidbody* rb = rigidbody();
  float forwardSpeed = rb ? Vec3::dot(rb->velocity(), object().forward()) : 0.0f;
  // Throttle against the motion brakes: at 5 forward, throttle -1 gives full foot brake and no
  // motor. Within 0.5 of standstill it drives, so the car can change direction.
  bool against = (throttle < 0 && forwardSpeed > 0.5f) || (throttle > 0 && forwardSpeed < -0.5f);
  float motor = against ? 0.0f : throttle * maxMotorTorque;
  float footBrake = against ? std::fabs(throttle) * maxBrakeTorque : 0.0f;
  for (WheelCollider* w : {wheelFL.get(), wheelFR.get()})
    if (w) {
      w->steerAngle = steer * maxSteerAngle;
      w->motorTorque = 0;
      w->brakeTorque = footBrake;
    }
  for (WheelCollider* w : {wheelRL.get(), wheelRR.get()})
    if (w) {
      // On the rear wheels the hand brake replaces both motor and foot brake.
      w->motorTorque = brake ? 0.0f : motor;
      w->brakeTorque = brake ? handBrakeTorque : footBrake;
    }
}

void VehicleController::update() {
  const std::pair<WheelCollider*, Object*> pairs[] = {
      {wheelFL.get(), meshFL.get()}, {wheelFR.get(), meshFR.get()}, {wheelRL.get(), meshRL.get()}, {wheelRR.get(), meshRR.get()}};
  for (auto [wheel, mesh] : pairs) {
    if (!wheel || !mesh) continue;
    Vec3 p;
    Quat r;
    wheel->getWorldPose(p, r);
    mesh->setPositionAndRotation(p, r);
  }
}

}  // namespace engine
