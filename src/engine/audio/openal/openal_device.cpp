/*
 * Mirrors the mixer's list of voices into OpenAL once a frame. Each update first makes sure a
 * device is open, then places the listener, gives every new voice id its own OpenAL source,
 * refreshes gain, pitch and position, and deletes the sources whose voice has left the list. Clips
 * are uploaded once as 16-bit mono buffers and shared by the voices that play them. Closing the
 * device empties both maps, so after a reopening the same pass over the voices builds everything
 * anew.
 */
#include "engine/audio/openal/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// The default output device with a current context; false (both null) when there is none.
bool openDefault(ALCdevice*& device, ALCcontext*& context, std::string& error) {
  device = alcOpenDevice(nullptr);
  context = nullptr;
  if (!device) {
    error = "no sound device could be opened";
    return false;
  }
  context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    device = nullptr;
    context = nullptr;
    error = "the sound device refused a context";
    return false;
  }
  // The distance model belongs to the context, so it is set again for each one opened. Gain falls
  // in a straight line from the reference to the maximum distance: with 1 and 50, a source 25.5
  // away plays at half.
  alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
  return true;
}

class OpenAlDevice : public AudioDevice {
 public:
  // Takes over both handles. The context must already be current, because the al calls act on the
  // current one.
  OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

  ~OpenAlDevice() override { close(); }

  void update(const Listener& listener, const std::vector<Voice>& voices, float masterGain) override {
    if (!stillConnected()) return;
    Vec3 f = listener.rotation * Vec3::forward(), u = listener.rotation * Vec3::up();
    // OpenAL is right-handed: mirror z.
    float orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListener3f(AL_POSITION, listener.position.x, listener.position.y, -listener.position.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, masterGain);

    std::unordered_map<std::uint64_t, bool> alive;
    for (const Voice& v : voices) {
      const AudioSource* s = v.source.get();
      // A voice whose source is gone never gets into `alive`, so the sweep at the end stops its
      // sound.
      if (!s) continue;
      alive[v.id] = true;
      auto [it, fresh] = sources_.try_emplace(v.id, 0);
      ALuint src = it->second;
      if (fresh) {
        alGenSources(1, &src);
        it->second = src;
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer(v.clip)));
        // One-shots do not loop even when their source has the loop flag set.
        alSourcei(src, AL_LOOPING, !v.oneShot && s->loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(src);
      }
      // The factors multiply: volume 0.5 with scale 0.8 and no output mixer gives 0.4. The master
      // gain is not among them, as it sits on the listener. OpenAL refuses a negative gain, hence
      // the floor at 0.
      float gain = s->volume * v.volumeScale * (s->output ? s->output->gain() : 1);
      alSourcef(src, AL_GAIN, std::max(0.0f, gain));
      alSourcef(src, AL_PITCH, std::clamp(s->pitch, 0.01f, 4.0f));
      // The blend acts as a switch here: exactly 0.5 still counts as flat. A flat sound sits at
      // the origin relative to the listener, so it neither pans nor fades.
      bool spatial = s->spatialBlend > 0.5f;
      Vec3 p = s->object().position();
      alSourcei(src, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
      alSource3f(src, AL_POSITION, spatial ? p.x : 0, spatial ? p.y : 0, spatial ? -p.z : 0);
      alSourcef(src, AL_REFERENCE_DISTANCE, s->minDistance);
      alSourcef(src, AL_MAX_DISTANCE, s->maxDistance);
    }
    for (auto it = sources_.begin(); it != sources_.end();) {
      if (alive.count(it->first)) {
        ++it;
        continue;
      }
      alSourceStop(it->second);
      alDeleteSources(1, &it->second);
      it = sources_.erase(it);
    }
  }

 private:
  // Every so many updates the device is asked whether it is still there (headphones pulled out, the
  // output changed); a lost one is closed and the default device opened in its place, and the sounds
  // playing start again on it.
  static constexpr int checkEvery = 60;

  bool stillConnected() {
    if (++sinceCheck_ < checkEvery && device_) return true;
    sinceCheck_ = 0;
    if (device_) {
      // Stays 1 when the extension is absent, so a driver that cannot tell counts as connected.
      ALCint connected = 1;
      if (alcIsExtensionPresent(device_, "ALC_EXT_disconnect")) alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
      if (connected) return true;
      Log::warning("The sound device was lost; opening the default one");
      close();
    }
    std::string why;
    if (!openDefault(device_, context_, why)) return false;
    Log::info("Sound plays on the default device again");
    return true;
  }

  // Sources go before buffers, since OpenAL will not delete a buffer still attached to a source,
  // and the context is released before it is destroyed. The null check lets the destructor run
  // after a reopening that failed.
  void close() {
    if (!device_) return;
    for (auto& [id, source] : sources_) alDeleteSources(1, &source);
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.name);
    sources_.clear();
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    device_ = nullptr;
    context_ = nullptr;
  }

  // The clip is held so its address is never reused for another clip.
  struct Buffer {
    std::shared_ptr<AudioClip> clip;
    ALuint name;
  };

  // Uploads a clip the first time it is asked for and returns the stored name after that. Samples
  // are clamped before scaling, as a value past 1 would not fit 16 bits; 0.5 becomes 16383.
  ALuint buffer(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.name;
    const std::vector<float>& samples = clip->samples();
    std::vector<ALshort> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   [](float s) { return static_cast<ALshort>(std::clamp(s, -1.0f, 1.0f) * 32767); });
    ALuint name = 0;
    alGenBuffers(1, &name);
    alBufferData(name, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
                 AudioClip::sampleRate);
    buffers_[clip.get()] = {clip, name};
    return name;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  int sinceCheck_ = 0;
  std::unordered_map<std::uint64_t, ALuint> sources_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace

std::unique_ptr<AudioDevice> makeOpenAlDevice(std::string& error) {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  if (!openDefault(device, context, error)) return nullptr;
  return std::make_unique<OpenAlDevice>(device, context);
}

}  // namespace engine
