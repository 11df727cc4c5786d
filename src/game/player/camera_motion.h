#pragma once
#include "common/vec.h"
#include "engine/animation/animator.h"
#include "engine/animation/procedural_motion.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

// What the camera's animator states look like: a head bob while "isWalking" or "isRunning" is set,
// a shake when "Shake" starts and a kick upwards when "Recoil" starts.
class CameraMotion : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> animator;
  float walkBob = 0.035f;
  float walkFrequency = 1.8f;
  float runBob = 0.06f;
  float runFrequency = 2.6f;
  float shakeStrength = 0.08f;
  float recoilKick = 2.5f;

  template <class R>
  static void reflect(R& r) {
    r.field("animator", &CameraMotion::animator)
        .field("walkBob", &CameraMotion::walkBob)
        .field("walkFrequency", &CameraMotion::walkFrequency)
        .field("runBob", &CameraMotion::runBob)
        .field("runFrequency", &CameraMotion::runFrequency)
        .field("shakeStrength", &CameraMotion::shakeStrength)
        .field("recoilKick", &CameraMotion::recoilKick);
  }

  void start() override;
  void lateUpdate() override;

 private:
  Vec3 rest_;
  float bobTime_ = 0;
  std::string lastState_;
  float lastTime_ = 0;
  bool moved_ = false;
  engine::Shake shake_;
  engine::Recoil recoil_;
};
