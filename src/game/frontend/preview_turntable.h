#pragma once
#include "engine/core/behaviour.h"

// Turns the preview character about its up axis while the player drags across the 3D view.
class PreviewTurntable : public engine::Behaviour {
 public:
  float degreesPerPixel = 0.4f;

  template <class R>
  static void reflect(R& r) {
    r.field("degreesPerPixel", &PreviewTurntable::degreesPerPixel);
  }

  void update() override;

 private:
  bool dragging_ = false;
};
