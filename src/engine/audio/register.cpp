/*
 * Adds the audio assets and behaviours to the global registry, each under the name of its class.
 */
#include "engine/audio/register.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"

namespace engine {

void registerAudioTypes() {
  Registry& r = Registry::global();
  r.add<AudioClip>("AudioClip");
  r.add<AudioMixer>("AudioMixer");
  r.add<AudioSource>("AudioSource");
  r.add<AudioListener>("AudioListener");
}

}  // namespace engine
