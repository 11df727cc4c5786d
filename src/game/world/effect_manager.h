#pragma once
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

// Detail and waving-grass settings of the scene's terrain, the part the graphics tier changes.
struct TerrainDetail {
  float detailObjectDensity = 1;
  float detailObjectDistance = 90;
  float wavingGrassSpeed = 0.4f;
  float wavingGrassStrength = 0.2f;
  float wavingGrassAmount = 0.2f;

  template <class R>
  static void reflect(R& r) {
    r.field("detailObjectDensity", &TerrainDetail::detailObjectDensity)
        .field("detailObjectDistance", &TerrainDetail::detailObjectDistance)
        .field("wavingGrassSpeed", &TerrainDetail::wavingGrassSpeed)
        .field("wavingGrassStrength", &TerrainDetail::wavingGrassStrength)
        .field("wavingGrassAmount", &TerrainDetail::wavingGrassAmount);
  }
};

// Warms up every particle effect once while the world loads (so the first real one does not
// stall a frame), and holds the scene settings the graphics tier switches.
class effectManager : public engine::Behaviour {
 public:
  static constexpr const char* effectsFolder = "ParticleEffects";

  std::vector<engine::Ref<engine::Object>> allEffects;
  std::vector<engine::Ref<engine::Object>> allEffectsGo;
  engine::Ref<engine::Object> ppVolume;
  TerrainDetail terrain;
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
};
