#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

// The GPU side shared by the 3D renderer, the UI painter and the window: the frame is drawn
// straight into the window, or, when frames are kept, into an offscreen target (so the last frame
// can be read back for a screenshot after it was presented) copied to the window on present; the
// copy costs a software renderer a pass over every pixel. Textures are uploaded on first use and
// when they change. Needs a current OpenGL 3.3 core context.
class GlDevice {
 public:
  explicit GlDevice(bool keepsFrames = true);
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // Draws into the frame at this size (the offscreen target grows to it).
  void bindTarget(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  bool keepsFrames() const { return keepsFrames_; }
  // Brings the frame to the window's back buffer, stretched over it; false when none was drawn
  // (since the last present, when drawn straight into the window).
  bool blitToWindow(int windowWidth, int windowHeight);
  // The frame's pixels, RGBA, top row first; drawn straight into the window, only until it is presented.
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
  bool keepsFrames_, drawn_ = false;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  std::unordered_map<const Texture*, Uploaded> textures_;
  std::shared_ptr<Texture> white_ = Texture::solid(Color::white());
};

}  // namespace engine
