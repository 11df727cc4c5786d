/*
 * Turns the origin of a hit into a mark on the HUD ring: the damage event stores where it came
 * from and how long to show it, and lateUpdate() works out the angle afresh against the viewer's
 * current heading, so the mark swings round as the player turns.
 */
#include "game/player/hit_direction.h"

#include <cmath>

#include "common/mathf.h"
#include "engine/core/time.h"
#include "game/player/player_controller.h"

void HitDirection::start() {
  if (marker) marker->object().setActive(false);
  if (auto* player = get<playerController>())
    player->onDamaged.add(lifetime(), [this](Vec3 origin) {
      if ((origin - object().position()).magnitude() < 0.01f) return;
      origin_ = origin;
      shownUntil_ = engine::Time::time() + shownSeconds;
    });
}

float HitDirection::bearing(const engine::Object& viewer, Vec3 origin) {
  Vec3 to = origin - viewer.position(), ahead = viewer.forward();
  float angle = std::atan2(to.x, to.z) - std::atan2(ahead.x, ahead.z);
  float degrees = angle * 180 / static_cast<float>(M_PI);
  // The difference of two atan2 angles can leave the half circle; adding 540 keeps fmod's input
  // positive and the result lands in [-180, 180): 350 gives 890, then 170, then -10.
  return std::fmod(degrees + 540, 360) - 180;
}

void HitDirection::lateUpdate() {
  if (!marker) return;
  float left = shownUntil_ - engine::Time::time();
  bool shown = left > 0;
  if (marker->object().activeSelf() != shown) marker->object().setActive(shown);
  if (!shown) return;
  float degrees = bearing(object(), origin_), radians = degrees * static_cast<float>(M_PI) / 180;
  marker->anchoredPosition = {std::sin(radians) * ringRadius, std::cos(radians) * ringRadius};
  marker->object().setLocalRotation(Quat::angleAxis(-degrees, Vec3::forward()));
  if (auto* image = marker->get<engine::ui::Image>()) image->color.a = mathf::clamp01(left / shownSeconds) * 0.85f;
}
