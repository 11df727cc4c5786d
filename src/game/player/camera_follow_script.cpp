/*
 * Eases its object towards a point behind or before the target and turns it to face the target.
 */
#include "game/player/camera_follow_script.h"

#include "common/mathf.h"
#include "engine/core/time.h"

void CameraFollowScript::update() {
  if (!target) return;
  float dt = engine::Time::deltaTime();
  engine::Object& self = object();
  Vec3 wanted = target->transformPoint({0, height, followBehind ? -distance : distance});
  // With damping 5, a 0.02 s frame closes a tenth of the gap; the clamp prevents overshoot.
  self.setPosition(self.position() + (wanted - self.position()) * mathf::clamp01(dt * damping));
  Vec3 toTarget = target->position() - self.position();
  // Closer than 0.0001 units, no usable direction remains.
  if (toTarget.sqrMagnitude() < 1e-8f) return;
  Quat look = Quat::lookRotation(toTarget, target->up());
  self.setRotation(smoothRotation ? Quat::slerp(self.rotation(), look, mathf::clamp01(dt * rotationDamping)) : look);
}
