/*
 * Drives a four-wheeled vehicle through its wheel colliders. Each physics step reads the controls,
 * compares them with the forward speed and sets steering, motor and brake torque; each frame
 * copies the wheel poses to the meshes and updates sound and headlights. Without activeControl the
 * vehicle holds its brakes, falls silent and turns its headlights off.
 */
#include "engine/vehicles/vehicle_controller.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

// A low square wave loops as the engine; its pitch follows the speed.
std::shared_ptr<AudioClip> engineHum() {
  // Built on the first call and shared by all vehicles that bring no clip of their own.
  static const std::shared_ptr<AudioClip> clip = AudioClip::synthesize(Waveform::Square, 48, 1.0f, 0.25f);
  return clip;
}

}  // namespace

void VehicleController::readControls(float& throttle, float& steer, bool& brake) const {
  throttle = steer = 0;
  brake = !activeControl;
  if (!activeControl) return;
  if (controlMode == VehicleControlMode::Touch) {
    throttle = accelForward - accelBack;
    steer = steering;
    brake = handBrake;
  } else if (const Input* input = runtime().findService<Input>()) {
    // Keys or the left stick; a pad's right trigger is the gas, its left the brake and reverse, south the hand brake.
    throttle = input->getAxis("Vertical") + input->gamepadAxis(GamepadAxis::RightTrigger) -
               input->gamepadAxis(GamepadAxis::LeftTrigger);
    steer = input->getAxis("Horizontal");
    brake = input->getKey(Key::Space) || input->getGamepadButton(GamepadButton::South);
  }
  // Axis and triggers add up, so full stick plus full trigger gives 2 and is cut to 1.
  throttle = mathf::clamp(throttle, -1, 1);
  steer = mathf::clamp(steer, -1, 1);
}

float VehicleController::forwardSpeed() const {
  Rigidbody* rb = rigidbody();
  // Negative when rolling backwards; sideways sliding does not count.
  return rb ? Vec3::dot(rb->velocity(), object().forward()) : 0.0f;
}

void VehicleController::start() {
  if (Rigidbody* rb = rigidbody(); rb && centreOfMass) rb->setCenterOfMass(rb->object().inverseTransformPoint(centreOfMass->position()));
  if (engineSound && !engineSound->clip) engineSound->clip = engineHum();
  if (engineSound) engineSound->loop = true;
}

void VehicleController::fixedUpdate() {
  float throttle, steer;
  bool brake;
  readControls(throttle, steer, brake);
  float speed = forwardSpeed();
  // Throttle against the motion brakes first: at speed 5, throttle -0.4 gives no motor and 0.4 of
  // maxBrakeTorque. Once the speed is down to 0.5 the same throttle drives in reverse.
  bool against = (throttle < 0 && speed > 0.5f) || (throttle > 0 && speed < -0.5f);
  // Only forward drive is cut at topSpeed; reverse has no limit here.
  bool flatOut = throttle > 0 && speed >= topSpeed;
  float motor = against || flatOut ? 0.0f : throttle * maxMotorTorque;
  float footBrake = against ? std::fabs(throttle) * maxBrakeTorque : 0.0f;
  // Steering narrows with speed: with limits of 30 and 10, half of highSpeed allows 20, and beyond
  // highSpeed it stays at 10.
  float steerLimit = mathf::lerp(maxSteerAngle, highSpeedSteerAngle, mathf::clamp01(std::fabs(speed) / highSpeed));
  // parked, all four wheels hold; driven, the hand brake is the rear wheels'
  float frontBrake = activeControl ? footBrake : handBrakeTorque;
  for (WheelCollider* w : {wheelFL.get(), wheelFR.get()})
    if (w) {
      w->steerAngle = steer * steerLimit;
      w->motorTorque = 0;
      w->brakeTorque = frontBrake;
    }
  for (WheelCollider* w : {wheelRL.get(), wheelRR.get()})
    if (w) {
      // The hand brake cuts the motor and replaces the foot brake on the rear wheels. It also
      // holds them when parked, as readControls() then reports the brake on.
      w->motorTorque = brake ? 0.0f : motor;
      w->brakeTorque = brake ? handBrakeTorque : footBrake;
    }
}

void VehicleController::update() {
  updateEngineSound();
  updateHeadlights();
  const Rigidbody* rb = rigidbody();
  if (rb && rb->constraints == RigidbodyConstraints::FreezeAll) return;  // the wheels stay where they are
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

void VehicleController::updateEngineSound() {
  if (!engineSound) return;
  if (!activeControl) {
    if (engineSound->isPlaying()) engineSound->stop();
    return;
  }
  engineSound->pitch = idlePitch + std::fabs(forwardSpeed()) * pitchPerMetrePerSecond;
  if (!engineSound->isPlaying()) engineSound->play();
}

void VehicleController::updateHeadlights() {
  bool night = false;
  // Without control no renderer is looked up, so night stays false and the lights go off below.
  if (const RenderSystem* render = activeControl ? runtime().findService<RenderSystem>() : nullptr) {
    // the sun the renderer lights the scene with; without one, the ambient light tells the hour
    const Light* sun = render->settings.sun.get();
    if (!sun)
      for (const Light* l : runtime().findAll<Light>())
        if (l->type == LightType::Directional && l->enabled()) {
          sun = l;
          break;
        }
    const Color& ambient = render->settings.ambientLight;
    // A sun decides alone; the mean of the ambient channels counts only when there is none, so
    // 0.1, 0.1 and 0.4 compare as 0.2.
    night = sun ? sun->intensity <= nightSunIntensity : (ambient.r + ambient.g + ambient.b) / 3 <= nightAmbient;
  }
  headlightsOn_ = night;
  for (const Ref<Light>& light : headlights)
    if (light && light->enabled() != night) light->setEnabled(night);
}

void VehicleController::onDisable() {
  // Stopped here because updateEngineSound() is reached only through update(), which a disabled
  // behaviour no longer gets.
  if (engineSound && engineSound->isPlaying()) engineSound->stop();
  for (const Ref<Light>& light : headlights)
    if (light) light->setEnabled(false);
}

}  // namespace engine
