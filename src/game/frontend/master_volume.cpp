/*
 * Converts a linear volume to the mixer's decibel scale: 1 gives 0 dB, 0.1 gives -20 dB.
 */
#include "game/frontend/master_volume.h"

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"

void applyMasterVolume(engine::Runtime& runtime, const std::shared_ptr<engine::AudioMixer>& mixer, float volume) {
  if (!mixer) return;
  mixer->setFloat("Volume", 20 * std::log10(volume));
  auto& audio = runtime.service<engine::AudioSystem>();
  // Compared by address, so a mixer already in place is not set again.
  if (&audio.masterMixer() != mixer.get()) audio.setMasterMixer(mixer);
}
