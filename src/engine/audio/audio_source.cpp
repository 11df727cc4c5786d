/*
 * Passes a source's playback requests to the runtime's AudioSystem, which holds the voices; the
 * source keeps no playing state of its own. Stopping and querying also work when there is no such
 * service.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"

namespace engine {

void AudioSource::start() {
  if (playOnAwake && clip) play();
}

void AudioSource::play() {
  AudioSystem& audio = runtime().service<AudioSystem>();
  // One-shots play on. The old main voice goes even if the clip is null or the source inactive,
  // and then nothing replaces it.
  audio.stopVoices(*this, false);
  if (clip && isActiveAndEnabled()) audio.startVoice(*this, clip, 1, false);
}

void AudioSource::stop() {
  if (AudioSystem* audio = runtime().findService<AudioSystem>()) audio->stopVoices(*this, true);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (oneShot && isActiveAndEnabled()) runtime().service<AudioSystem>().startVoice(*this, std::move(oneShot), volumeScale, true);
}

bool AudioSource::isPlaying() const {
  const AudioSystem* audio = runtime().findService<AudioSystem>();
  return audio && audio->mainVoice(*this);
}

float AudioSource::time() const {
  const AudioSystem* audio = runtime().findService<AudioSystem>();
  const Voice* v = audio ? audio->mainVoice(*this) : nullptr;
  return v ? v->time : 0;
}

}  // namespace engine
