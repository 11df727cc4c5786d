#pragma once
#include <string>
#include <string_view>

#include "engine/core/asset.h"

namespace engine {

// A mixer group with one exposed parameter, "Volume", in decibels (0 dB: full level;
// -80 dB or less, and negative infinity, are silence).
class AudioMixer : public Asset {
 public:
  float volumeDb = 0;

  template <class R>
  static void reflect(R& r) {
    r.field("Volume", &AudioMixer::volumeDb);
  }

  // False, changing nothing, for a name the mixer does not expose or a NaN value.
  bool setFloat(std::string_view name, float value);
  bool getFloat(std::string_view name, float& value) const;
  // The linear gain of the volume.
  float gain() const;
};

}  // namespace engine
