/*
 * Wraps the OpenGL objects that the drawing code shares: shader programs, uploaded textures and
 * the framebuffer a frame goes into. A frame starts with bindTarget, which picks the window or the
 * offscreen framebuffer and records the size that readPixels and blitToWindow rely on later.
 * Textures go through a cache keyed by their address and checked by version, so asking for one
 * each draw costs a lookup. The methods issue GL calls directly, so the context must be current
 * for them, the destructor included.
 */
#include "engine/render/gl/gl_device.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// The info log is fetched before the shader is deleted, since the log goes with it.
unsigned compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string("shader does not compile: ") + log);
  }
  return s;
}

}  // namespace

GlDevice::GlDevice(bool keepsFrames) : keepsFrames_(keepsFrames) {}

GlDevice::~GlDevice() {
  for (auto& [texture, up] : textures_) glDeleteTextures(1, &up.name);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

unsigned GlDevice::program(const char* vs, const char* fs) {
  GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A shader attached to a program is only marked for deletion here and goes when the program
  // does, so the caller has a single name to delete.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("shaders do not link: ") + log);
  }
  return p;
}

// May be called several times in a frame: at an unchanged size it only rebinds and keeps the
// pixels, while a new size reallocates the storage and loses them.
void GlDevice::bindTarget(int w, int h) {
  drawn_ = true;
  if (!keepsFrames_) {
    width_ = w;
    height_ = h;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    return;
  }
  if (w != width_ || h != height_ || !fbo_) {
    width_ = w;
    height_ = h;
    if (!fbo_) {
      glGenFramebuffers(1, &fbo_);
      glGenTextures(1, &color_);
      glGenRenderbuffers(1, &depth_);
    }
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error("the offscreen frame cannot be made on this GPU");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, w, h);
}

bool GlDevice::blitToWindow(int ww, int wh) {
  // Reading the flag also resets it, so a second present without a new bindTarget reports false.
  if (!keepsFrames_) return std::exchange(drawn_, false);
  if (!fbo_) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  // The blit left the window as draw target; this makes the offscreen frame current again for both
  // drawing and reading.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

std::vector<std::uint8_t> GlDevice::readPixels() const {
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  if (keepsFrames_ ? !fbo_ : !drawn_) return {};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, keepsFrames_ ? fbo_ : 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads bottom row first.
  std::vector<std::uint8_t> out(rows.size());
  // Rows are mirrored: at height 720, row 0 from GL lands in row 719 of the result.
  std::size_t stride = static_cast<std::size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y)
    std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride), stride,
                out.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height_ - 1 - y) * stride));
  return out;
}

unsigned GlDevice::texture(const Texture& t) {
  auto it = textures_.find(&t);
  if (it != textures_.end() && it->second.version == t.version()) return it->second.name;
  // A changed texture keeps its GL name and only gets new contents. The upload binds it to
  // whichever texture unit is active, while a cache hit binds nothing, so callers bind the
  // returned name themselves.
  GLuint name = it != textures_.end() ? it->second.name : 0;
  if (!name) glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  textures_[&t] = {name, t.version()};
  return name;
}

unsigned GlDevice::whiteTexture() { return texture(*white_); }

}  // namespace engine
