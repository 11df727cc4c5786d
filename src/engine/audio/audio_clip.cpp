/*
 * Fills a clip's samples on first use, either decoded from its file and scaled by the volume or
 * computed from the waveform, and keeps them. Fields changed after that no longer affect the
 * samples. For a file, length is counted from the samples, so asking for it decodes the file; a
 * synthesised clip answers from `duration` alone.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <filesystem>
#include <random>

#include "common/mathf.h"
#include "engine/audio/sound_file.h"
#include "engine/core/content.h"
#include "engine/core/log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::synthesize(Waveform waveform, float frequencyHz, float duration, float volume,
                                                 float decay) {
  auto c = std::make_shared<AudioClip>();
  c->waveform = waveform;
  c->frequencyHz = frequencyHz;
  c->duration = duration;
  c->volume = volume;
  c->decay = decay;
  return c;
}

void AudioClip::validate(const Json&, LoadContext& c) const {
  if (file.empty()) return;
  try {
    if (!std::filesystem::is_regular_file(Content::resolve(file))) c.fail("file", "no sound file \"" + file + "\"");
  } catch (const DataError& e) {
    c.fail("file", e.what());
  }
}

float AudioClip::length() const {
  if (!file.empty()) return static_cast<float>(samples().size()) / sampleRate;
  return duration > 0 ? duration : 0;
}

const std::vector<float>& AudioClip::samples() const {
  if (made_) return samples_;
  // Set before the work, so a file that fails to decode is tried and warned about once, then stays
  // empty.
  made_ = true;
  if (!file.empty()) {
    try {
      samples_ = *SoundFile::load(file);
      for (float& s : samples_) s *= volume;
    } catch (const DataError& e) {
      Log::warning("Sound " + assetPath + " is silent: " + e.what());
    }
    return samples_;
  }
  auto n = static_cast<std::size_t>(length() * sampleRate);
  samples_.resize(n);
  // The fixed seed gives the same noise each time.
  std::minstd_rand noise(12345);
  std::uniform_real_distribution<float> unit(-1, 1);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / sampleRate;
    // A chirp climbs steadily to twice its pitch: 440 Hz over 0.5 s reaches 660 at 0.25 s and
    // nears 880 at the end.
    float f = waveform == Waveform::Chirp ? frequencyHz * (1 + t / std::max(duration, 1e-3f)) : frequencyHz;
    // Summed in cycles, step by step, so the wave stays continuous while the frequency changes.
    phase += f / sampleRate;
    float s = 0;
    switch (waveform) {
      case Waveform::Sine:
      case Waveform::Chirp: s = std::sin(static_cast<float>(phase) * 2 * mathf::pi); break;
      case Waveform::Square: s = std::fmod(phase, 1.0) < 0.5 ? 1.0f : -1.0f; break;
      case Waveform::Noise: s = unit(noise); break;
    }
    // A few milliseconds of fade at both ends keep clicks out.
    float edge = std::min({1.0f, t / 0.005f, (duration - t) / 0.005f});
    samples_[i] = s * volume * std::exp(-decay * t) * std::max(0.0f, edge);
  }
  return samples_;
}

}  // namespace engine
