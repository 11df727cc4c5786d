#pragma once
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

// Shows a full-screen graphic (the blood overlay) while its animator plays a state, fading out over the
// state's length: strongest when the state starts, gone when it ends.
class StateFade : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> animator;
  std::string state = "Show";
  float peakAlpha = 0.6f;

  template <class R>
  static void reflect(R& r) {
    r.field("animator", &StateFade::animator).field("state", &StateFade::state).field("peakAlpha", &StateFade::peakAlpha);
  }

  void update() override;
};
