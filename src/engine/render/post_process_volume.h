#pragma once
#include "common/color.h"
#include "engine/core/behaviour.h"

namespace engine {

// A colour grade over the whole picture, on while the volume is active and enabled (the
// first such volume counts): saturation and contrast around 1, a colour filter multiplied
// in, and a vignette darkening the corners by up to `vignette`.
class PostProcessVolume : public Behaviour {
 public:
  float saturation = 1.1f;
  float contrast = 1.05f;
  float vignette = 0.3f;
  Color colorFilter = Color::white();

  template <class R>
  static void reflect(R& r) {
    r.field("saturation", &PostProcessVolume::saturation)
        .field("contrast", &PostProcessVolume::contrast)
        .field("vignette", &PostProcessVolume::vignette)
        .field("colorFilter", &PostProcessVolume::colorFilter);
  }
};

}  // namespace engine
