#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

enum class VehicleControlMode { Keyboard, Touch };
template <>
struct EnumNames<VehicleControlMode> {
  static constexpr std::array<std::string_view, 2> names{"Keyboard", "Touch"};
};

// Drives four wheels while `activeControl` is set: rear-wheel drive, front steering, a hand
// brake on the rear wheels. In touch mode it reads the four touch inputs; in keyboard mode
// the "Vertical" and "Horizontal" axes. Pressing against the direction of travel brakes.
// Undriven, it brakes all four wheels. The visible wheel meshes follow their wheels. While driven
// the engine hums higher with speed and the headlights come on once the sun is low.
class VehicleController : public Behaviour {
 public:
  Ref<WheelCollider> wheelFL, wheelFR, wheelRL, wheelRR;
  Ref<Object> meshFL, meshFR, meshRL, meshRR;
  float maxMotorTorque = 1500;
  float maxBrakeTorque = 3000;
  float handBrakeTorque = 6000;
  float maxSteerAngle = 30;
  // Where the body's mass sits; low keeps the car on its wheels in a turn.
  Ref<Object> centreOfMass;
  // Steering eases off with speed, so a fast car turns without flipping over.
  float highSpeedSteerAngle = 10;
  float highSpeed = 25;  // metres per second
  // The engine gives no more push forward at this speed, which keeps a car on the road's scale.
  float topSpeed = 32;  // metres per second
  std::vector<Ref<Light>> headlights;
  float nightSunIntensity = 0.3f;  // at or below this the headlights are on
  float nightAmbient = 0.2f;        // the same for the ambient light of a scene without a sun
  Ref<AudioSource> engineSound;
  float idlePitch = 0.6f;
  float pitchPerMetrePerSecond = 0.05f;

  bool activeControl = false;
  VehicleControlMode controlMode = VehicleControlMode::Keyboard;
  // touch inputs
  float accelForward = 0;  // 0..1
  float accelBack = 0;     // 0..1
  float steering = 0;      // -1 (left) .. 1 (right)
  bool handBrake = false;

  template <class R>
  static void reflect(R& r) {
    r.field("wheelFL", &VehicleController::wheelFL);
    r.field("wheelFR", &VehicleController::wheelFR);
    r.field("wheelRL", &VehicleController::wheelRL);
    r.field("wheelRR", &VehicleController::wheelRR);
    r.field("meshFL", &VehicleController::meshFL);
    r.field("meshFR", &VehicleController::meshFR);
    r.field("meshRL", &VehicleController::meshRL);
    r.field("meshRR", &VehicleController::meshRR);
    r.field("maxMotorTorque", &VehicleController::maxMotorTorque);
    r.field("maxBrakeTorque", &VehicleController::maxBrakeTorque);
    r.field("handBrakeTorque", &VehicleController::handBrakeTorque);
    r.field("maxSteerAngle", &VehicleController::maxSteerAngle);
    r.field("centreOfMass", &VehicleController::centreOfMass);
    r.field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle);
    r.field("highSpeed", &VehicleController::highSpeed);
    r.field("topSpeed", &VehicleController::topSpeed);
    r.field("headlights", &VehicleController::headlights);
    r.field("nightSunIntensity", &VehicleController::nightSunIntensity);
    r.field("nightAmbient", &VehicleController::nightAmbient);
    r.field("engineSound", &VehicleController::engineSound);
    r.field("idlePitch", &VehicleController::idlePitch);
    r.field("pitchPerMetrePerSecond", &VehicleController::pitchPerMetrePerSecond);
    r.field("activeControl", &VehicleController::activeControl);
    r.field("controlMode", &VehicleController::controlMode);
  }

  // The body the wheels belong to.
  Rigidbody* rigidbody() const { return object().getInParent<Rigidbody>(); }

  // Forward speed along the body, metres per second, negative backing up.
  float forwardSpeed() const;
  bool headlightsOn() const { return headlightsOn_; }

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onDisable() override;

 private:
  bool headlightsOn_ = false;
  void readControls(float& throttle, float& steer, bool& brake) const;
  void updateEngineSound();
  void updateHeadlights();
};

}  // namespace engine
