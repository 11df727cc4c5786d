#pragma once
#include "common/color.h"
#include "engine/core/behaviour.h"

// The look of a menu's 3D backdrop: the sun on this object (shining along its +z), the ambient light,
// the sky and the fog. The game scene's environment sets its own when it loads.
class MenuBackdrop : public engine::Behaviour {
 public:
  Color sunColor{1, 0.93f, 0.82f, 1};
  float sunIntensity = 1.1f;
  Color ambientLight{0.42f, 0.44f, 0.48f, 1};
  Color skyTint{0.55f, 0.62f, 0.72f, 1};
  Color fogColor{0.62f, 0.66f, 0.7f, 1};
  float fogStartDistance = 12;
  float fogEndDistance = 60;

  template <class R>
  static void reflect(R& r) {
    r.field("sunColor", &MenuBackdrop::sunColor)
        .field("sunIntensity", &MenuBackdrop::sunIntensity)
        .field("ambientLight", &MenuBackdrop::ambientLight)
        .field("skyTint", &MenuBackdrop::skyTint)
        .field("fogColor", &MenuBackdrop::fogColor)
        .field("fogStartDistance", &MenuBackdrop::fogStartDistance)
        .field("fogEndDistance", &MenuBackdrop::fogEndDistance);
  }

  void awake() override;
};
