#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Ogg Vorbis and WAV clips, decoded to mono samples in [-1, 1] at the mixer's rate.
class SoundFile {
 public:
  // The longest clip a file may hold; a longer one is refused rather than decoded into memory.
  static constexpr double maxSeconds = 300;

  // Decodes the bytes of a file; throws DataError naming `name` when they are not a sound.
  static std::vector<float> decode(const void* bytes, std::size_t size, const std::string& name);
  // The samples of a content file, decoded on first use and shared after; throws DataError.
  static std::shared_ptr<const std::vector<float>> load(const std::string& contentPath);
};

}  // namespace engine
