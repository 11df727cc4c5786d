/*
 * Makes a live copy of each effect template and applies graphics quality tiers. A tier is an index
 * into two tables, one for the renderer's settings and one for the scene's post-processing and
 * grass; applyGraphicTier uses both, applyRenderTier only the first. Each call writes a whole row,
 * so tiers can be switched in any order.
 */
#include "game/world/effect_manager.h"

#include <algorithm>
#include <array>

#include "engine/assets/catalogue.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"

namespace {

struct RenderTier {
  float drawDistance, fogStart, fogEnd, smallObjectCull;
  int shadowResolution;
  float shadowDistance, renderScale;
};

// Rows run from the lowest tier to the highest. In each one the fog ends short of the draw
// distance (250 against 260 in the first), so distant objects vanish into fog before they are cut
// off.
const std::array<RenderTier, 3> renderTiers{{
    {260, 50, 250, 0.012f, 0, 0, 0.5f},
    {420, 70, 400, 0.006f, 1024, 45, 0.75f},
    {620, 90, 600, 0.003f, 2048, 70, 1},
}};

// The scene's side of a tier.
struct GraphicTier {
  bool postProcessing;
  float detailObjectDensity, detailObjectDistance;
  float wavingGrassSpeed, wavingGrassStrength, wavingGrassAmount;
};

// Rows share their index with `renderTiers`, so both tables must keep the same length and order.
const std::array<GraphicTier, 3> graphicTiers{{
    {false, 0.01f, 30, 0, 0, 0},
    {false, 0.5f, 60, 0.4f, 0.2f, 0.2f},
    {true, 1, 90, 0.4f, 0.2f, 0.2f},
}};

// Out-of-range tiers fall back to the nearest row: -1 reads row 0 and 7 reads row 2.
const RenderTier& tierRow(int tier) {
  return renderTiers[static_cast<std::size_t>(std::clamp(tier, 0, static_cast<int>(renderTiers.size()) - 1))];
}

}  // namespace

void effectManager::awake() {
  for (engine::Object* effect : engine::AssetCatalogue::get().templatesIn(effectsFolder)) {
    allEffects.emplace_back(effect);
    allEffectsGo.emplace_back(engine::instantiate(*effect));
  }
}

void effectManager::destoryAllEffects() {
  // A copy that is already gone tests false and is skipped.
  for (const auto& copy : allEffectsGo)
    if (copy) engine::destroy(copy.get());
}

void effectManager::switchPostProcessing(bool state) {
  if (ppVolume) ppVolume->setEnabled(state);
}

void effectManager::applyGraphicTier(int tier) {
  // An unknown tier changes nothing here, whereas applyRenderTier would clamp it.
  if (tier < 0 || tier >= static_cast<int>(graphicTiers.size())) return;
  const GraphicTier& row = graphicTiers[static_cast<std::size_t>(tier)];
  switchPostProcessing(row.postProcessing);
  applyRenderTier(tier);
  if (terrain) {
    terrain->detailObjectDensity = row.detailObjectDensity;
    terrain->detailObjectDistance = row.detailObjectDistance;
    terrain->wavingGrassSpeed = row.wavingGrassSpeed;
    terrain->wavingGrassStrength = row.wavingGrassStrength;
    terrain->wavingGrassAmount = row.wavingGrassAmount;
  }
}

float effectManager::renderScaleOf(int tier) { return tierRow(tier).renderScale; }

void effectManager::applyRenderTier(int tier) {
  // The clamped value is also what `qualityLevel` stores, so the setting always names an existing
  // row.
  tier = std::clamp(tier, 0, static_cast<int>(renderTiers.size()) - 1);
  const RenderTier& row = renderTiers[static_cast<std::size_t>(tier)];
  engine::RenderSettings& settings = runtime().service<engine::RenderSystem>().settings;
  settings.qualityLevel = tier;
  settings.drawDistance = row.drawDistance;
  settings.fogStartDistance = row.fogStart;
  settings.fogEndDistance = row.fogEnd;
  settings.smallObjectCull = row.smallObjectCull;
  settings.shadowResolution = row.shadowResolution;
  settings.shadowDistance = row.shadowDistance;
  settings.renderScale = row.renderScale;
}
