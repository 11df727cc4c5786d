/*
 * Adds bob, shake and recoil to the camera's local pose, driven by the animator's state and flags.
 */
#include "game/player/camera_motion.h"

#include "engine/core/time.h"

void CameraMotion::start() {
  // Offsets are added to this starting position, not to the current one, so they can't pile up
  // over frames.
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
    // The next walk starts its bob from the beginning.
    bobTime_ = 0;
  }
  // Left alone at rest, so whatever else aims the camera keeps its say.
  Vec3 offset = bob + shake_.step(dt);
  float kick = recoil_.step(dt);
  if (offset != Vec3{} || moved_) object().setLocalPosition(rest_ + offset);
  if (kick != 0 || moved_) object().setLocalEulerAngles({-kick, 0, 0});
  // Remembered for one more frame: when offset and kick drop to zero, the next pass still writes
  // the rest pose once, then stops.
  moved_ = offset != Vec3{} || kick != 0;
}
