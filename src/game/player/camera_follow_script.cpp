#include "game/player/camera_follow_script.h"

#include "common/mathf.h"
#include "engine/core/time.h"

void CameraFollowScript::update() {
  if (!target) return;
  float dt = engine::Time::deltaTime();
  engine::Object& self = object();
  Vec3 wanted = target->transformPoint({0, height, followBehind ? -distance : distance});
  self.setPosition(Vec3::lerp(self.position(), wanted, mathf::clamp01(dt * damping)));
  Quat facing = Quat::lookRotation(target->position() - self.position(), target->up());
  if (smoothRotation) self.setRotation(Quat::slerp(self.rotation(), facing, mathf::clamp01(dt * rotationDamping)));
  else self.setRotation(facing);
}
