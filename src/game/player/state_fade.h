#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

// Shows a graphic (the blood at the screen's edges) while its animator plays a state, fading out over the
// state's length: strongest when the state starts, gone when it ends. It fades the graphics of its object
// and of its children, each at its authored alpha times `peakAlpha`.
class StateFade : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> animator;
  std::string state = "Show";
  float peakAlpha = 0.6f;

  template <class R>
  static void reflect(R& r) {
    r.field("animator", &StateFade::animator).field("state", &StateFade::state).field("peakAlpha", &StateFade::peakAlpha);
  }

  void awake() override;
  void update() override;

 private:
  std::vector<std::pair<engine::Ref<engine::ui::Graphic>, float>> graphics_;  // with their authored alphas
};
