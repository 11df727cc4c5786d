/*
 * Stores the mixer's decibel volume as given and applies the limits only when gain converts it.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

namespace engine {

bool AudioMixer::setFloat(std::string_view name, float value) {
  if (name != "Volume" || std::isnan(value)) return false;
  volumeDb = value;
  return true;
}

bool AudioMixer::getFloat(std::string_view name, float& value) const {
  if (name != "Volume") return false;
  value = volumeDb;
  return true;
}

// -20 dB gives 0.1, 0 dB gives 1, and anything over 20 dB is held at 10.
float AudioMixer::gain() const {
  if (volumeDb <= -80) return 0;
  return std::pow(10.0f, std::min(volumeDb, 20.0f) / 20.0f);
}

}  // namespace engine
