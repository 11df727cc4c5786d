#pragma once

namespace engine {

// Makes the audio behaviours and the clip and mixer asset classes known to data files.
void registerAudioTypes();

}  // namespace engine
