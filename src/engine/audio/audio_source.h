#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/behaviour.h"

namespace engine {

// Plays clips from its object. `play` (re)starts `clip`; `playOneShot` layers a clip over
// whatever plays, without touching `clip`. With spatialBlend 1 the sound comes from the
// object's position and fades between minDistance and maxDistance from the listener.
class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  std::shared_ptr<AudioMixer> output;  // none: the master mixer only
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 50;

  template <class R>
  static void reflect(R& r) {
    r.field("clip", &AudioSource::clip)
        .field("output", &AudioSource::output)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance);
  }

  void play();
  void stop();
  void playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // `clip` is playing (one-shots do not count).
  bool isPlaying() const;
  // Seconds into `clip`.
  float time() const;

  void start() override;
  void onDisable() override { stop(); }
};

// Hears the scene from its object (the camera, usually).
class AudioListener : public Behaviour {};

}  // namespace engine
