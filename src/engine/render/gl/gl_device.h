#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

// The GPU side shared by the 3D renderer, the UI painter and the window: the frame is drawn
// into an offscreen target (so the last frame can always be read back for a screenshot) and
// copied to the window on present. Textures are uploaded on first use and when they change.
// Needs a current OpenGL 3.3 core context.
class GlDevice {
 public:
  GlDevice();
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // Makes the offscreen target at least this size and draws into it.
  void bindTarget(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // Stretches the frame over the window; false when there is no frame yet.
  bool blitToWindow(int windowWidth, int windowHeight);
  // The target's pixels, RGBA, top row first.
  std::vector<std::uint8_t> readPixels() const;

  unsigned texture(const Texture& texture);
  unsigned whiteTexture();
  // Compiles and links; throws std::runtime_error with the compiler's log.
  static unsigned program(const char* vertexSource, const char* fragmentSource);

 private:
  struct Uploaded {
    unsigned name;
    std::uint64_t version;
  };
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  std::unordered_map<const Texture*, Uploaded> textures_;
  std::shared_ptr<Texture> white_ = Texture::solid(Color::white());
};

}  // namespace engine
