/*
 * Holds what the character screen needs for each kind of option: a folder, a parent object, a
 * default and a list to choose from. Option buttons reach the screen through the static instance,
 * and a click in customizeTabScript ends in updateOption with the option that button holds. The
 * lists hold the base type CustomizeOption, so one applyStored and one fillTabs can take any kind.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "game/frontend/customize_option.h"

// The character screen: hair styles, hair colours and skin colours, each applied to the preview character
// at once and kept in the preference store for the game to dress the player by.
class CharCustomization : public engine::Behaviour {
 public:
  static constexpr const char* hairFolder = "CharCustomize/Hair";
  static constexpr const char* hairColorFolder = "CharCustomize/HairColors";
  static constexpr const char* skinColorFolder = "CharCustomize/SkinColors";

  engine::Ref<engine::Object> hairParent;
  engine::Ref<engine::Object> tab;
  engine::Ref<engine::Object> hairColorParent;
  engine::Ref<engine::Object> hairTabParent;
  engine::Ref<engine::Object> skinColorParent;
  // Held by shared_ptr, so a colour set through it shows on everything that uses the same material
  // object.
  std::shared_ptr<engine::Material> hairColorMat;
  std::shared_ptr<engine::Material> skinColorMat;
  engine::Ref<engine::Object> hairGo;
  std::shared_ptr<CustomizeOption> defaultHair;
  std::shared_ptr<CustomizeOption> defaultHairColor;
  std::shared_ptr<CustomizeOption> defaultSkinColor;
  std::vector<std::shared_ptr<CustomizeOption>> allHairs;
  std::vector<std::shared_ptr<CustomizeOption>> allHairColors;
  std::vector<std::shared_ptr<CustomizeOption>> allSkinColors;
  std::string hairName;
  std::string hairColorName;
  std::string skinColorName;
  // customizeTabScript::onClick tests this before calling through it, so a click while it is empty
  // does nothing.
  static engine::Ref<CharCustomization> instance;

  template <class R>
  static void reflect(R& r) {
    // hairGo and the lists of options are not named here, so reflection does not reach them.
    r.field("hairParent", &CharCustomization::hairParent)
        .field("tab", &CharCustomization::tab)
        .field("hairColorParent", &CharCustomization::hairColorParent)
        .field("hairTabParent", &CharCustomization::hairTabParent)
        .field("skinColorParent", &CharCustomization::skinColorParent)
        .field("hairColorMat", &CharCustomization::hairColorMat)
        .field("skinColorMat", &CharCustomization::skinColorMat)
        .field("defaultHair", &CharCustomization::defaultHair)
        .field("defaultHairColor", &CharCustomization::defaultHairColor)
        .field("defaultSkinColor", &CharCustomization::defaultSkinColor)
        .field("hairName", &CharCustomization::hairName)
        .field("hairColorName", &CharCustomization::hairColorName)
        .field("skinColorName", &CharCustomization::skinColorName);
  }

  void awake() override;

  // The option can be null, as a button passes on whatever it holds. SkinColorObject derives from
  // HairColorObject, so a cast to the hair colour type succeeds for a skin colour too; telling
  // them apart means testing for the skin type first.
  void updateOption(const std::shared_ptr<CustomizeOption>& option);
  void initializeAllTabs();

 private:
  void applyStored(const std::string& key, const std::vector<std::shared_ptr<CustomizeOption>>& options,
                   const std::shared_ptr<CustomizeOption>& fallback);
  void fillTabs(const engine::Ref<engine::Object>& parent, const std::vector<std::shared_ptr<CustomizeOption>>& options);
};
