#pragma once
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/terrain.h"

// Warms up every particle effect once while the world loads (so the first real one does not
// stall a frame), and holds the scene settings the graphics tier switches.
class effectManager : public engine::Behaviour {
 public:
  static constexpr const char* effectsFolder = "ParticleEffects";

  std::vector<engine::Ref<engine::Object>> allEffects;
  std::vector<engine::Ref<engine::Object>> allEffectsGo;
  engine::Ref<engine::PostProcessVolume> ppVolume;
  engine::Ref<engine::Terrain> terrain;
  std::string gfxTierPrefName = "gfxTier";

  template <class R>
  static void reflect(R& r) {
    r.field("ppVolume", &effectManager::ppVolume)
        .field("terrain", &effectManager::terrain)
        .field("gfxTierPrefName", &effectManager::gfxTierPrefName);
  }

  void awake() override;
  void destoryAllEffects();
  void switchPostProcessing(bool state);
  // A graphics tier as a whole (0 low, 1 medium, 2 high, as the settings screen stores it): the
  // post-processing switch, the terrain's detail and grass, then the renderer's side. Any other value
  // leaves the scene as authored.
  void applyGraphicTier(int tier);
  // The renderer's side of a graphics tier (0 low, 1 medium, 2 high): how far it draws and fogs,
  // which small things it leaves out, and the sun's shadows (none at the lowest tier).
  void applyRenderTier(int tier);
  // The share of the window's size the 3D view is drawn at in a tier (any number: the nearest tier's).
  static float renderScaleOf(int tier);
};
