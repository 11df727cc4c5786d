#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/enum_names.h"
#include "engine/core/registry.h"

namespace engine {

enum class Waveform { Sine, Square, Noise, Chirp };

// A mono sound: decoded from an Ogg Vorbis or WAV `file` of the content (its `volume` applies),
// or synthesised from data by waveform, pitch, length, volume and an exponential fade (`decay`
// per second; 0 keeps the level).
class AudioClip : public Asset {
 public:
  static constexpr int sampleRate = 44100;

  Waveform waveform = Waveform::Sine;
  float frequencyHz = 440;
  float duration = 0.5f;
  float volume = 0.5f;
  float decay = 0;
  std::string file;  // content path of a sound file; empty: synthesised

  template <class R>
  static void reflect(R& r) {
    r.field("waveform", &AudioClip::waveform)
        .field("frequencyHz", &AudioClip::frequencyHz)
        .field("duration", &AudioClip::duration)
        .field("volume", &AudioClip::volume)
        .field("decay", &AudioClip::decay)
        .field("file", &AudioClip::file);
  }
  void validate(const Json& source, LoadContext& c) const;

  static std::shared_ptr<AudioClip> synthesize(Waveform waveform, float frequencyHz, float duration,
                                               float volume = 0.5f, float decay = 0);
  // Samples in [-1, 1], made or decoded on first use (a file that cannot be decoded is silent,
  // with a warning).
  const std::vector<float>& samples() const;
  float length() const;

 private:
  mutable std::vector<float> samples_;
  mutable bool made_ = false;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::Waveform> {
  static constexpr std::array<std::string_view, 4> names{"Sine", "Square", "Noise", "Chirp"};
};
