#pragma once
#include <memory>

namespace engine {
class AudioMixer;
class Runtime;
}  // namespace engine

// Sets the mixer's "Volume" to 20 x log10(volume) decibels (0 gives negative infinity, silence) and makes
// it the mixer every sound of the runtime goes through.
void applyMasterVolume(engine::Runtime& runtime, const std::shared_ptr<engine::AudioMixer>& mixer, float volume);
