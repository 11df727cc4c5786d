#pragma once
#include <string>

#include "common/color.h"
#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

// Tints the frame's edges (the blood of a hit) while its animator plays a state, fading out over the
// state's length: strongest when the state starts, gone when it ends. The renderer lays the tint on in
// the pass that brings the 3D view to the window, so a hit costs no blended layer over the interface.
class EdgeFlash : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> animator;  // none: the object's own
  std::string state = "Show";
  Color color{0.7f, 0, 0, 1};
  float peakAlpha = 0.6f;
  float width = 0.04f;  // of the window's side

  template <class R>
  static void reflect(R& r) {
    r.field("animator", &EdgeFlash::animator)
        .field("state", &EdgeFlash::state)
        .field("color", &EdgeFlash::color)
        .field("peakAlpha", &EdgeFlash::peakAlpha)
        .field("width", &EdgeFlash::width);
  }

  void update() override;
  void onDisable() override;
};
