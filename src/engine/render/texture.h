#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/color.h"

namespace engine {

// RGBA8 pixels in memory, top row first. The GPU copy is the renderer's business: it
// uploads a texture on first use and again whenever `version` changes.
class Texture {
 public:
  Texture(int width, int height);
  static std::shared_ptr<Texture> solid(Color color);
  // A copy of width x height RGBA8 pixels, top row first.
  static std::shared_ptr<Texture> fromPixels(int width, int height, const std::uint8_t* rgba);
  // A PNG/JPEG/TGA file; relative paths are under the content folder (data/).
  // Throws std::runtime_error naming the file when it cannot be read.
  static std::shared_ptr<Texture> load(const std::string& path);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  void setPixel(int x, int y, Color c);
  Color pixel(int x, int y) const;
  void fill(Color c);
  // Unique across all textures; changes whenever the pixels do.
  std::uint64_t version() const { return version_; }
  // Call after changing pixels through setPixel so the GPU copy follows.
  void touch();

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_;
};

}  // namespace engine
