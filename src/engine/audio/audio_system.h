#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/quat.h"
#include "common/vec.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"

namespace engine {

class AudioSource;

// One sound playing: a source's clip or a one-shot.
struct Voice {
  std::uint64_t id;
  Ref<AudioSource> source;
  std::shared_ptr<AudioClip> clip;
  float time = 0;
  float volumeScale = 1;
  bool oneShot = false;
};

struct Listener {
  Vec3 position;
  Quat rotation;
};

// A sound card; absent when headless, where sounds still start, run their length and end.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Called once a frame with every voice playing; voices gone from the list stop.
  virtual void update(const Listener& listener, const std::vector<Voice>& voices, float masterGain) = 0;
};

// Keeps track of what plays, advances it with frame time and hands it to the device.
class AudioSystem : public System {
 public:
  int order() const override { return 50; }
  void endFrame() override;

  std::uint64_t startVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool oneShot);
  void stopVoices(const AudioSource& source, bool oneShotsToo);
  const Voice* mainVoice(const AudioSource& source) const;
  const std::vector<Voice>& voices() const { return voices_; }

  // The mixer every source goes through last (the game's master volume).
  AudioMixer& masterMixer() { return *master_; }
  void setMasterMixer(std::shared_ptr<AudioMixer> mixer);
  void setDevice(std::unique_ptr<AudioDevice> device) { device_ = std::move(device); }

 private:
  std::vector<Voice> voices_;
  std::uint64_t nextId_ = 1;
  std::shared_ptr<AudioMixer> master_ = std::make_shared<AudioMixer>();
  std::unique_ptr<AudioDevice> device_;
};

}  // namespace engine
