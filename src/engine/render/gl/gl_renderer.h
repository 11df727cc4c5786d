#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/render_system.h"

namespace engine {

class GlDevice;

// The forward renderer on OpenGL 3.3: a sky, lit meshes (ambient, the sun with its shadow map
// when the tier asks for one, up to eight point and spot lights, linear fog) batched by mesh and
// material into instanced draws nearest first, instanced grass tiles near the eye, then particle
// billboards, per camera.
class GlRenderer : public RenderBackend {
 public:
  explicit GlRenderer(GlDevice& device);
  ~GlRenderer() override;

  void beginFrame(int width, int height, const PostProcessVolume* post, const RenderSettings& look) override;
  void drawView(const View& view, const RenderSettings& settings) override;
  void finish() override;
  RenderStats stats() const override { return stats_; }
  RendererInfo rendererInfo() const override;

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    std::uint64_t version = 0;
  };
  // Items of one mesh, submesh and material, drawn as instances of one draw call.
  struct Batch {
    const Mesh* mesh;
    std::size_t submesh, lod;
    const Material* material;
    std::size_t first, count;  // their model matrices in the frame's instance buffer
  };
  struct HeightTexture {
    unsigned name = 0;
    std::uint64_t version = 0;
  };
  const GpuMesh& upload(const Mesh& mesh);
  std::vector<Batch> batch(const View& view);
  void drawBatch(const Batch& batch);
  // Renders the sun's shadow map; returns the map from world space to its texels and depth.
  Mat4 drawShadows(const View& view, const RenderSettings& settings, const std::vector<Batch>& batches);
  unsigned heightTexture(const Terrain& terrain);
  // Draws the 3D view into the window's frame, or offscreen (smaller, for a scale below 1) when it is
  // stretched, graded or flashed on its way there.
  void bindScene(float scale);
  void clearTarget();
  void drawSky(const View& view, const RenderSettings& settings);
  void drawParticles(const View& view);
  // Grass in the sun's shadows when there is a shadow map.
  void drawGrass(const View& view, const RenderSettings& settings, const Mat4* shadowMatrix);

  GlDevice& device_;
  // shader switches, one bit each, as the lit and grass shaders' #defines name them
  static constexpr unsigned Textured = 1, Shadowed = 2, Lights = 4, Fogged = 8, Unlit = 16;
  std::unordered_map<unsigned, unsigned> litVariants_, grassVariants_;  // program by features
  unsigned depth_ = 0, sky_ = 0, particles_ = 0, stretch_ = 0, grade_ = 0, smooth_ = 0;
  unsigned stretchFlashed_ = 0, gradeFlashed_ = 0;  // the two with the edge flash
  unsigned emptyVao_ = 0, particleVao_ = 0, particleVbo_ = 0, instanceVbo_ = 0, tileVbo_ = 0;
  unsigned shadowFbo_ = 0, shadowMap_ = 0;
  int shadowSize_ = 0;
  // what the shadow map was last drawn for
  struct ShadowView {
    const Camera* camera = nullptr;
    Vec3 eye, forward;
    Mat4 matrix;
    long frame = -2;
    int size = 0;
  } lastShadow_;
  long frame_ = 0;
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;  // the offscreen view
  unsigned smoothFbo_ = 0, smoothColor_ = 0;                 // its edges smoothed, when scaled
  int sceneWidth_ = 0, sceneHeight_ = 0;
  const PostProcessVolume* post_ = nullptr;
  Color flash_ = Color::clear();
  float flashWidth_ = 0;
  bool offscreen_ = false, scaled_ = false, sceneCleared_ = false, targetCleared_ = false;
  std::vector<Mat4> instances_;
  std::unordered_map<const Terrain*, HeightTexture> heightTextures_;
  RenderStats stats_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  int width_ = 1, height_ = 1;
};

}  // namespace engine
