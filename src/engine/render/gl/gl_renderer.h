#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/render/render_system.h"

namespace engine {

class GlDevice;

// The forward renderer on OpenGL 3.3: a sky, lit meshes (ambient, the sun, up to eight point
// and spot lights, linear fog), then particle billboards, per camera.
class GlRenderer : public RenderBackend {
 public:
  explicit GlRenderer(GlDevice& device);
  ~GlRenderer() override;

  void beginFrame(int width, int height) override;
  void drawView(const View& view, const RenderSettings& settings) override;
  void finish(const PostProcessVolume* post) override;

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    std::uint64_t version = 0;
  };
  const GpuMesh& upload(const Mesh& mesh);
  void drawSky(const View& view, const RenderSettings& settings);
  void drawParticles(const View& view);
  void drawGrass(const View& view, const RenderSettings& settings);

  GlDevice& device_;
  unsigned lit_ = 0, sky_ = 0, particles_ = 0, grass_ = 0, grade_ = 0;
  unsigned gradeSource_ = 0;
  int gradeWidth_ = 0, gradeHeight_ = 0;
  unsigned emptyVao_ = 0, particleVao_ = 0, particleVbo_ = 0;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  int width_ = 1, height_ = 1;
};

}  // namespace engine
