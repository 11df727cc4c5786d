#pragma once
#include <string>

namespace engine {

// What draws the frames, as the graphics driver names itself (OpenGL's vendor and renderer strings);
// empty when nothing draws (headless).
struct RendererInfo {
  std::string vendor, renderer;

  // A rasterizer running on the processor (Mesa's llvmpipe or softpipe, SwiftShader, ...): every
  // pixel costs the game's own cores, so only the lowest graphics tier keeps its frame rate.
  bool software() const;
  // A graphics card or chip of its own.
  bool gpu() const { return !renderer.empty() && !software(); }
};

}  // namespace engine
