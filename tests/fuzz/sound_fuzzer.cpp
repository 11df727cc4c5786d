// libFuzzer entry for the Ogg Vorbis and WAV decoder: any bytes must give samples in [-1, 1] or a
// DataError, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/audio/sound_file.h"
#include "engine/core/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    for (float s : engine::SoundFile::decode(data, size, "fuzz"))
      if (!(s >= -1 && s <= 1)) std::abort();
  } catch (const engine::DataError&) {
  }
  return 0;
}
