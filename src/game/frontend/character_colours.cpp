/*
 * Finds the option whose title is stored and puts its colour on a shared material, once for hair
 * and once for skin.
 */
#include "game/frontend/character_colours.h"

#include "engine/app/preferences.h"
#include "engine/assets/catalogue.h"
#include "game/frontend/char_customization.h"
#include "game/frontend/customize_option.h"

namespace {

template <class Option>
void applyStored(const std::string& key, const char* folder, const std::shared_ptr<engine::Material>& material) {
  std::string chosen = engine::Preferences::getString(key);
  if (!material || chosen.empty()) return;
  // The first option with the title wins; a stored title that no option carries leaves the
  // material alone.
  for (const auto& option : engine::AssetCatalogue::get().all<Option>(folder))
    if (option->title == chosen) return material->setColor("_Color", option->color);
}

}  // namespace

void CharacterColours::awake() {
  applyStored<HairColorObject>(hairColorName, CharCustomization::hairColorFolder, hairColorMat);
  applyStored<SkinColorObject>(skinColorName, CharCustomization::skinColorFolder, skinColorMat);
}
