#pragma once
#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

// A red mark on a ring around the crosshair pointing to where the last hit came from (ahead is up, behind
// is down), fading out; hits from the player's own place (hunger, thirst) show none.
class HitDirection : public engine::Behaviour {
 public:
  static constexpr float shownSeconds = 1.2f;
  static constexpr float ringRadius = 140;

  engine::Ref<engine::ui::RectTransform> marker;

  template <class R>
  static void reflect(R& r) {
    r.field("marker", &HitDirection::marker);
  }

  void start() override;
  void lateUpdate() override;
  // The mark's angle for a hit from `origin`: degrees clockwise from straight ahead.
  static float bearing(const engine::Object& viewer, Vec3 origin);

 private:
  Vec3 origin_;
  float shownUntil_ = -1;
};
