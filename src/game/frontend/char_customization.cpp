/*
 * Restores the player's saved look and fills the choice tabs. awake() loads the hair, hair colour
 * and skin colour options from the catalogue, applies a stored or default choice for each, then
 * creates the tabs. Restoring goes through updateOption(), which changes the model or material and
 * also saves the title, the key by which a choice is found again.
 */
#include "game/frontend/char_customization.h"

#include "engine/app/preferences.h"
#include "engine/assets/catalogue.h"
#include "engine/core/runtime.h"
#include "game/common/scene_instance.h"
#include "game/frontend/customize_tab_script.h"

engine::Ref<CharCustomization> CharCustomization::instance;

void CharCustomization::awake() {
  claimInstance(instance, this);
  auto& catalogue = engine::AssetCatalogue::get();
  // A vector of pointers to a derived type does not convert to a vector of base pointers, so the
  // pointers are copied one by one.
  auto asOptions = [](auto list) {
    return std::vector<std::shared_ptr<CustomizeOption>>(list.begin(), list.end());
  };
  allHairs = asOptions(catalogue.all<HairObject>(hairFolder));
  allHairColors = asOptions(catalogue.all<HairColorObject>(hairColorFolder));
  allSkinColors = asOptions(catalogue.all<SkinColorObject>(skinColorFolder));
  applyStored(hairName, allHairs, defaultHair);
  applyStored(hairColorName, allHairColors, defaultHairColor);
  applyStored(skinColorName, allSkinColors, defaultSkinColor);
  initializeAllTabs();
}

void CharCustomization::applyStored(const std::string& key, const std::vector<std::shared_ptr<CustomizeOption>>& options,
                                    const std::shared_ptr<CustomizeOption>& fallback) {
  std::string stored = engine::Preferences::getString(key);
  // With nothing stored yet, the default is applied and thereby saved; updateOption() ignores a
  // null default.
  if (stored.empty()) return updateOption(fallback);
  // Titles need to be unique within a list, since the first match wins.
  for (const auto& option : options)
    if (option->title == stored) return updateOption(option);
}

void CharCustomization::updateOption(const std::shared_ptr<CustomizeOption>& option) {
  if (!option) return;
  // The option's real type decides what changes and which preference is written.
  if (auto* hair = dynamic_cast<HairObject*>(option.get())) {
    if (hairGo) runtime().destroy(hairGo.get());
    // Cleared even when no new model follows, so no reference to the destroyed one remains; an
    // option without a model leaves no hair.
    hairGo = nullptr;
    if (hair->hairObject && hairParent) {
      // The model sits on the head where it was authored relative to it.
      engine::Object* made = runtime().instantiate(*hair->hairObject, hairParent.get());
      made->setLocalPosition(hair->hairObject->localPosition());
      made->setLocalRotation(hair->hairObject->localRotation());
      hairGo = made;
    }
    engine::Preferences::setString(hairName, option->title);
  } else if (auto* skin = dynamic_cast<SkinColorObject*>(option.get())) {
    if (skinColorMat) skinColorMat->setColor("_Color", skin->color);
    engine::Preferences::setString(skinColorName, option->title);
  } else if (auto* hairColor = dynamic_cast<HairColorObject*>(option.get())) {
    if (hairColorMat) hairColorMat->setColor("_Color", hairColor->color);
    engine::Preferences::setString(hairColorName, option->title);
  }
}

void CharCustomization::initializeAllTabs() {
  fillTabs(hairTabParent, allHairs);
  fillTabs(hairColorParent, allHairColors);
  fillTabs(skinColorParent, allSkinColors);
}

void CharCustomization::fillTabs(const engine::Ref<engine::Object>& parent,
                                 const std::vector<std::shared_ptr<CustomizeOption>>& options) {
  if (!parent || !tab) return;
  // Adds to the parent without clearing it, so a second call would repeat the tabs.
  for (const auto& option : options) {
    engine::Object* made = runtime().instantiate(*tab, parent.get());
    made->setName(option->title);
    if (auto* script = made->getInChildren<customizeTabScript>(true)) script->updateOption(option);
  }
}
