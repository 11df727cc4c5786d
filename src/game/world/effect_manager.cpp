#include "game/world/effect_manager.h"

#include "engine/assets/catalogue.h"
#include "engine/core/runtime.h"

void effectManager::awake() {
  for (engine::Object* effect : engine::AssetCatalogue::get().templatesIn(effectsFolder)) {
    allEffects.emplace_back(effect);
    allEffectsGo.emplace_back(engine::instantiate(*effect));
  }
}

void effectManager::destoryAllEffects() {
  for (const auto& copy : allEffectsGo)
    if (copy) engine::destroy(copy.get());
}

void effectManager::switchPostProcessing(bool state) {
  if (ppVolume) ppVolume->setEnabled(state);
}
