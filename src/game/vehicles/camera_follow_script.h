#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

// The chase camera while driving: eases towards a point above and behind its target and turns to
// look at it.
class CameraFollowScript : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> target;
  float distance = 3;
  float height = 3;
  float damping = 5;
  bool smoothRotation = true;
  bool followBehind = true;
  float rotationDamping = 10;

  template <class R>
  static void reflect(R& r) {
    r.field("target", &CameraFollowScript::target)
        .field("distance", &CameraFollowScript::distance)
        .field("height", &CameraFollowScript::height)
        .field("damping", &CameraFollowScript::damping)
        .field("smoothRotation", &CameraFollowScript::smoothRotation)
        .field("followBehind", &CameraFollowScript::followBehind)
        .field("rotationDamping", &CameraFollowScript::rotationDamping);
  }

  void update() override;
};
