#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"

namespace engine {

// The default sound card through OpenAL Soft; nothing, with the reason in `error`, when no
// device opens.
std::unique_ptr<AudioDevice> makeOpenAlDevice(std::string& error);

}  // namespace engine
