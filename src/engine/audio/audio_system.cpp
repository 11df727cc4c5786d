/*
 * Keeps the list of playing voices, advances it once a frame and hands it to the device if there
 * is one. Finished voices are dropped before the device sees the list, because a voice missing
 * from it is the device's signal to stop.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {

std::uint64_t AudioSystem::startVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale,
                                      bool oneShot) {
  voices_.push_back({nextId_, &source, std::move(clip), 0, volumeScale, oneShot});
  return nextId_++;
}

void AudioSystem::stopVoices(const AudioSource& source, bool oneShotsToo) {
  std::erase_if(voices_, [&](const Voice& v) { return v.source == &source && (oneShotsToo || !v.oneShot); });
}

// The pointer leads into voices_, so use it before any voice is added or removed.
const Voice* AudioSystem::mainVoice(const AudioSource& source) const {
  for (const Voice& v : voices_)
    if (!v.oneShot && v.source == &source) return &v;
  return nullptr;
}

// A null mixer is ignored because master_ is dereferenced without a check.
void AudioSystem::setMasterMixer(std::shared_ptr<AudioMixer> mixer) {
  if (mixer) master_ = std::move(mixer);
}

void AudioSystem::endFrame() {
  float dt = Time::deltaTime();
  std::erase_if(voices_, [&](Voice& v) {
    AudioSource* s = v.source.get();
    if (!s || !s->isActiveAndEnabled()) return true;
    v.time += dt * std::max(0.0f, s->pitch);
    float length = v.clip->length();
    if (v.time < length) return false;
    if (!v.oneShot && s->loop && length > 0) {
      // The overshoot carries over: a 0.5 s loop that reaches 0.52 goes on from 0.02.
      v.time = std::fmod(v.time, length);
      return false;
    }
    return true;
  });
  if (!device_) return;
  Listener listener;
  if (AudioListener* l = Runtime::current().findFirst<AudioListener>()) {
    listener.position = l->object().position();
    listener.rotation = l->object().rotation();
  }
  device_->update(listener, voices_, master_->gain());
}

}  // namespace engine
