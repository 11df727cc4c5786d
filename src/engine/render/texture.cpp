/*
 * Holds RGBA8 pixels with a version number that tells users of a texture when to copy it again.
 * The factories fill a new texture before returning it; later edits by setPixel need a touch,
 * while fill does its own.
 */
#include "engine/render/texture.h"

#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/core/content.h"

namespace engine {
namespace {
std::uint64_t nextVersion() {
  // One counter serves all textures and starts at 1, so 0 is never handed out.
  static std::uint64_t v = 0;
  return ++v;
}
// Adding a half rounds to nearest: 0.5 becomes 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// Sides are at least 1 and the pixels start opaque white.
Texture::Texture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255),
      version_(nextVersion()) {}

void Texture::touch() { version_ = nextVersion(); }

std::shared_ptr<Texture> Texture::solid(Color color) {
  auto t = std::make_shared<Texture>(1, 1);
  t->fill(color);
  return t;
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, const std::uint8_t* rgba) {
  auto t = std::make_shared<Texture>(width, height);
  // The source must hold four bytes for every pixel of the new texture.
  std::copy(rgba, rgba + t->pixels_.size(), t->pixels_.begin());
  return t;
}

std::shared_ptr<Texture> Texture::load(const std::string& path) {
  std::filesystem::path p(Content::resolve(path));
  int w = 0, h = 0, channels = 0;
  // The 4 asks for RGBA whatever the file holds.
  stbi_uc* data = stbi_load(p.string().c_str(), &w, &h, &channels, 4);
  if (!data) throw std::runtime_error("cannot read image " + p.string() + ": " + stbi_failure_reason());
  auto t = fromPixels(w, h, data);
  stbi_image_free(data);
  return t;
}

void Texture::setPixel(int x, int y, Color c) {
  // Writes outside are ignored, whereas pixel clamps to the nearest edge.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  pixels_[i] = toByte(c.r);
  pixels_[i + 1] = toByte(c.g);
  pixels_[i + 2] = toByte(c.b);
  pixels_[i + 3] = toByte(c.a);
}

Color Texture::pixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture::fill(Color c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) setPixel(x, y, c);
  touch();
}

}  // namespace engine
