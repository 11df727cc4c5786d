#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/enum_names.h"

namespace engine {

enum class Waveform { Sine, Square, Noise, Chirp };

// A mono sound. Clips are synthesised in code: from data, by waveform, pitch, length,
// volume and an exponential fade (`decay` per second; 0 keeps the level).
class AudioClip : public Asset {
 public:
  static constexpr int sampleRate = 44100;

  Waveform waveform = Waveform::Sine;
  float frequencyHz = 440;
  float duration = 0.5f;
  float volume = 0.5f;
  float decay = 0;

  template <class R>
  static void reflect(R& r) {
    r.field("waveform", &AudioClip::waveform)
        .field("frequencyHz", &AudioClip::frequencyHz)
        .field("duration", &AudioClip::duration)
        .field("volume", &AudioClip::volume)
        .field("decay", &AudioClip::decay);
  }

  static std::shared_ptr<AudioClip> synthesize(Waveform waveform, float frequencyHz, float duration,
                                               float volume = 0.5f, float decay = 0);
  // Samples in [-1, 1], made on first use.
  const std::vector<float>& samples() const;
  float length() const { return duration > 0 ? duration : 0; }

 private:
  mutable std::vector<float> samples_;
  mutable bool made_ = false;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::Waveform> {
  static constexpr std::array<std::string_view, 4> names{"Sine", "Square", "Noise", "Chirp"};
};
