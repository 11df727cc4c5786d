#pragma once
#include <memory>
#include <vector>

#include "common/color.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mat4.h"
#include "engine/render/renderer_info.h"
#include "engine/render/static_batches.h"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class PostProcessVolume;
class Terrain;

// The scene-wide look the game changes: ambient light, linear fog, the sky material (its
// "_Tint" is the sky colour) and the sun, with a quality level for the graphics tier.
struct RenderSettings {
  Color ambientLight{0.45f, 0.47f, 0.52f, 1};
  bool fog = true;
  Color fogColor{0.62f, 0.68f, 0.75f, 1};
  float fogStartDistance = 40;
  float fogEndDistance = 350;
  std::shared_ptr<Material> skybox;  // a plain Sky material until the scene sets its own
  // The directional light that lights the scene; the first directional light when unset.
  Ref<Light> sun;
  int qualityLevel = 0;
  // Nothing is drawn beyond this distance (keep the fog's end within it to hide the edge), and
  // objects smaller than this share of their distance are left out (0 keeps them all), though
  // never nearer than smallObjectCullFrom: a bullet hole or blood the player just made stays in sight.
  float drawDistance = 1000;
  float smallObjectCull = 0;
  float smallObjectCullFrom = 25;
  // Shadow map size of the sun (0: no shadows) and how far from the eye its shadows reach.
  int shadowResolution = 0;
  float shadowDistance = 60;
  // The 3D view is drawn at this share of the window's size (the UI always at full size) and
  // stretched to it: the cheapest way to spare a software renderer most of its pixels.
  float renderScale = 1;
  // A tint over the frame's edges, as a hit shows (alpha its strength; clear: none): full within
  // edgeFlashWidth (a share of the window's side) of an edge, a little under half that within twice it.
  // Laid on in the pass that brings the 3D view to the window, so it costs no pass of its own.
  Color edgeFlash = Color::clear();
  float edgeFlashWidth = 0.04f;
};

// What the last frame drew, for reports and benchmarks.
struct RenderStats {
  int drawCalls = 0;
  int instances = 0;  // meshes drawn, each instance of a batched draw counted
  int grassTiles = 0;
  int shadowDrawCalls = 0;
};

struct DrawItem {
  const Mesh* mesh;
  const Material* material;  // none: plain white
  Mat4 model;
  std::size_t submesh;
  std::size_t lod = 0;  // the submesh's level of detail (Mesh::range)
};

struct LightItem {
  LightType type;
  Vec3 position, direction;
  Color color;
  float intensity, range, cosHalfAngle;
};

// What one camera draws this frame, after culling.
struct View {
  const Camera* camera = nullptr;
  Mat4 view, projection;
  Vec3 eye;
  std::vector<DrawItem> items;
  std::vector<const ParticleSystem*> particles;
  std::vector<const Terrain*> terrains;  // for their grass
  float time = 0;                        // seconds of game time, for waving grass
  LightItem sun{LightType::Directional, {}, {0.3f, -1, 0.4f}, Color::black(), 0, 0, 0};
  std::vector<LightItem> lights;  // point and spot lights, nearest first
  int culled = 0;                 // renderers in the mask but outside the view, too far or too small
};

// Draws views on a GPU; installed by the window backend, absent when headless.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // `post`: the colour grade of the active volume over the frame's 3D view, if there is one; `look`: the
  // frame's own settings (its edge flash).
  virtual void beginFrame(int width, int height, const PostProcessVolume* post, const RenderSettings& look) = 0;
  virtual void drawView(const View& view, const RenderSettings& settings) = 0;
  // After the last camera.
  virtual void finish() = 0;
  virtual RenderStats stats() const { return {}; }
  virtual RendererInfo rendererInfo() const { return {}; }
};

// Renders every enabled camera in depth order through the backend. Without a backend nothing
// is drawn, but the same views (with culling) can still be built and inspected.
class RenderSystem : public System {
 public:
  static constexpr std::size_t maxLights = 8;

  RenderSystem();

  RenderSettings settings;

  // Before the UI (which draws over the 3D view) and after input.
  int order() const override { return -60; }
  void render() override;

  std::vector<Camera*> cameras() const;
  // The first active, enabled volume; none when post-processing is off.
  const PostProcessVolume* postProcess() const;
  View buildView(const Camera& camera, float aspect) const;
  // With the look in force for that camera (under water, say) in place of `settings`.
  View buildView(const Camera& camera, float aspect, const RenderSettings& seen) const;
  void setBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
  bool hasBackend() const { return backend_ != nullptr; }
  RenderStats stats() const { return backend_ ? backend_->stats() : RenderStats{}; }
  RendererInfo rendererInfo() const { return backend_ ? backend_->rendererInfo() : RendererInfo{}; }
  // A static renderer came, went or changed: the merged meshes are made again before the next view.
  void staticRenderersChanged() { ++staticGeneration_; }

 private:
  // What the scene holds that a view may draw, found once a frame for all its cameras.
  struct SceneParts {
    std::vector<MeshRenderer*> meshes;
    std::vector<Terrain*> terrains;
    std::vector<ParticleSystem*> particles;
    std::vector<Light*> lights;
  };
  static SceneParts sceneParts();
  View buildView(const Camera& camera, float aspect, const RenderSettings& seen, const SceneParts& parts) const;

  std::unique_ptr<RenderBackend> backend_;
  mutable StaticBatches statics_;  // brought up to date by the first view that needs them
  std::uint64_t staticGeneration_ = 0;
};

}  // namespace engine
