/*
 * Turns Ogg and WAV files into mono samples at the mixer's rate. `load` resolves the content path,
 * reads the whole file and keeps the result by resolved path; `decode` lets libsndfile read those
 * bytes through the callbacks below, checks the format and length, gathers the frames and passes
 * them to `toMixerRate`. Bad input ends in a DataError that names the file.
 */
#include "engine/audio/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/app/files.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/content.h"
#include "engine/core/registry.h"

namespace engine {
namespace {

// libsndfile reads through these from a buffer in memory.
struct Reader {
  // Borrowed: the bytes must outlive the reader. `at` stays between 0 and `size`.
  const unsigned char* data;
  sf_count_t size, at = 0;
};

sf_count_t length(void* r) { return static_cast<Reader*>(r)->size; }
// A target outside the data returns -1 and leaves the position alone; the end itself is allowed.
// With 100 bytes, offset -10 from SEEK_END lands on 90.
sf_count_t seek(sf_count_t offset, int whence, void* user) {
  auto* r = static_cast<Reader*>(user);
  sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? r->at + offset : r->size + offset;
  if (to < 0 || to > r->size) return -1;
  return r->at = to;
}
// Hands out no more than what is left, so at the end it returns 0.
sf_count_t read(void* out, sf_count_t count, void* user) {
  auto* r = static_cast<Reader*>(user);
  sf_count_t n = std::clamp<sf_count_t>(count, 0, r->size - r->at);
  std::memcpy(out, r->data + r->at, static_cast<std::size_t>(n));
  r->at += n;
  return n;
}
// Fills the slot in the callback table; the file is opened for reading only.
sf_count_t write(const void*, sf_count_t, void*) { return 0; }
sf_count_t tell(void* r) { return static_cast<Reader*>(r)->at; }

struct Closer {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

// Channels averaged, then resampled linearly to the mixer's rate.
std::vector<float> toMixerRate(const std::vector<float>& frames, int channels, int rate) {
  std::size_t count = frames.size() / static_cast<std::size_t>(channels);
  std::vector<float> mono(count);
  for (std::size_t i = 0; i < count; ++i) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += frames[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    // Stereo 0.2 and 0.6 give 0.4. The clamp is for float files, which may hold values beyond 1.
    mono[i] = std::clamp(sum / static_cast<float>(channels), -1.0f, 1.0f);
  }
  if (rate == AudioClip::sampleRate || mono.empty()) return mono;
  // Source frames per output frame: a file at half the mixer's rate has step 0.5, so 100 frames
  // become 200. Output 3 then falls at 1.5, midway between frames 1 and 2.
  double step = static_cast<double>(rate) / AudioClip::sampleRate;
  auto outCount = static_cast<std::size_t>(static_cast<double>(count) / step);
  std::vector<float> out(outCount);
  for (std::size_t i = 0; i < outCount; ++i) {
    double at = static_cast<double>(i) * step;
    auto k = static_cast<std::size_t>(at);
    float t = static_cast<float>(at - static_cast<double>(k));
    // The last frame has no successor and is blended with itself.
    float next = k + 1 < count ? mono[k + 1] : mono[k];
    out[i] = mono[k] + (next - mono[k]) * t;
  }
  return out;
}

}  // namespace

std::vector<float> SoundFile::decode(const void* bytes, std::size_t size, const std::string& name) {
  // Declared before `file` so that it is destroyed after it: libsndfile holds its address until
  // sf_close.
  Reader reader{static_cast<const unsigned char*>(bytes), static_cast<sf_count_t>(size)};
  SF_VIRTUAL_IO io{length, seek, read, write, tell};
  SF_INFO info{};
  std::unique_ptr<SNDFILE, Closer> file(sf_open_virtual(&io, SFM_READ, &info, &reader));
  if (!file) throw DataError(name + ": not a sound file libsndfile can read (" + sf_strerror(nullptr) + ")");
  // The mask drops the sample encoding and byte order and leaves the container type.
  int format = info.format & SF_FORMAT_TYPEMASK;
  if (format != SF_FORMAT_OGG && format != SF_FORMAT_WAV)
    throw DataError(name + ": a sound file must be Ogg Vorbis or WAV");
  if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 || info.samplerate > 192000)
    throw DataError(name + ": " + std::to_string(info.channels) + " channels at " + std::to_string(info.samplerate) +
                    " Hz cannot be played");
  if (info.frames < 0 || static_cast<double>(info.frames) > maxSeconds * info.samplerate)
    throw DataError(name + ": longer than " + std::to_string(static_cast<int>(maxSeconds)) + " seconds");
  // Frames are read in blocks, so a header that lies about its length costs no more than the data.
  std::vector<float> frames;
  std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
  for (;;) {
    // Counts frames, not floats: a full stereo block is 4096 frames and 8192 floats.
    sf_count_t got = sf_readf_float(file.get(), block.data(), 4096);
    if (got <= 0) break;
    frames.insert(frames.end(), block.begin(), block.begin() + got * info.channels);
    if (frames.size() > static_cast<std::size_t>(maxSeconds * info.samplerate) * static_cast<std::size_t>(info.channels))
      throw DataError(name + ": longer than " + std::to_string(static_cast<int>(maxSeconds)) + " seconds");
  }
  // A read returns 0 at the end and on failure alike, so the error is asked for once the loop is
  // over.
  if (sf_error(file.get()) != SF_ERR_NO_ERROR) throw DataError(name + ": " + sf_strerror(file.get()));
  if (frames.empty()) throw DataError(name + ": the sound file holds no samples");
  // A NaN would pass through the clamp and spread to neighbouring samples when resampling.
  for (float& s : frames)
    if (!std::isfinite(s)) s = 0;
  return toMixerRate(frames, info.channels, info.samplerate);
}

std::shared_ptr<const std::vector<float>> SoundFile::load(const std::string& contentPath) {
  static std::mutex lock;
  static std::map<std::string, std::shared_ptr<const std::vector<float>>> decoded;
  std::string file = Content::resolve(contentPath);
  // Held while decoding too, so threads asking for the same file decode it once and the others
  // wait. A failure stores nothing, and the next call tries again.
  std::lock_guard<std::mutex> guard(lock);
  if (auto it = decoded.find(file); it != decoded.end()) return it->second;
  std::string bytes;
  try {
    bytes = readFile(file, 64 << 20);
  } catch (const std::exception& e) {
    throw DataError(file + ": cannot be read (" + e.what() + ")");
  }
  auto samples = std::make_shared<const std::vector<float>>(decode(bytes.data(), bytes.size(), file));
  return decoded[file] = samples;
}

}  // namespace engine
