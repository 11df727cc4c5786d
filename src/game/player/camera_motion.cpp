#include "game/player/camera_motion.h"

#include "engine/core/time.h"

void CameraMotion::start() {
  rest_ = object().localPosition();
  if (!animator) animator = get<engine::Animator>();
}

void CameraMotion::lateUpdate() {
  if (!animator) return;
  float dt = engine::Time::deltaTime();
  const std::string& state = animator->currentState();
  // Entered, or played again from its start.
  bool entered = state != lastState_ || animator->normalizedTime() < lastTime_;
  if (entered && state == "Shake") shake_.add(shakeStrength);
  if (entered && state == "Recoil") recoil_.kick(recoilKick);
  lastState_ = state;
  lastTime_ = animator->normalizedTime();
  bool running = animator->getBool("isRunning"), walking = animator->getBool("isWalking");
  Vec3 bob;
  if (running || walking) {
    bobTime_ += dt;
    bob = engine::headBob(bobTime_, running ? runBob : walkBob, running ? runFrequency : walkFrequency);
  } else {
    bobTime_ = 0;
  }
  object().setLocalPosition(rest_ + bob + shake_.step(dt));
  object().setLocalEulerAngles({-recoil_.step(dt), 0, 0});
}
