/*
 * Declares the menu's screens, the references its scene data fills in, and the names of its modes.
 * The panels, buttons, mixer and preference keys come in through reflect(), while mode and
 * instance are left out of it and are set at run time. The mode names are held apart from the enum
 * and have to be kept in step with it.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

// The main menu: its main screen, the character screen and the Join screen, and the way to the settings and
// the world list.
class MenuManager : public engine::Behaviour {
 public:
  enum class screenModes { main = 0, character = 1, options = 2, loading = 3, play = 4, join = 5 };
  // Scene indices are separate from the mode values: options happens to be 2 in both, but play is
  // mode 4 and scene 3.
  static constexpr int optionsSceneIndex = 2;
  static constexpr int playSceneIndex = 3;

  screenModes mode = screenModes::main;
  static engine::Ref<MenuManager> instance;
  engine::Ref<engine::Object> mainScreen;
  engine::Ref<engine::Object> playScreen;
  engine::Ref<engine::Object> charCreationScreen;
  engine::Ref<engine::Object> optionsScreen;
  engine::Ref<engine::Object> loadingScreen;
  engine::Ref<engine::Object> joinScreen;
  engine::Ref<engine::ui::Button> playButton;
  engine::Ref<engine::ui::Button> charCreationButton;
  engine::Ref<engine::ui::Button> optionsButton;
  engine::Ref<engine::ui::Button> exitButton;
  engine::Ref<engine::ui::Button> joinButton;
  std::shared_ptr<engine::AudioMixer> masterAudio;
  // These two keys come from the scene's data; start() reads the stored volume and graphics tier
  // under them.
  std::string masterVolumePrefName;
  std::string gfxTierPrefName;

  template <class R>
  static void reflect(R& r) {
    r.field("mainScreen", &MenuManager::mainScreen)
        .field("playScreen", &MenuManager::playScreen)
        .field("charCreationScreen", &MenuManager::charCreationScreen)
        .field("optionsScreen", &MenuManager::optionsScreen)
        .field("loadingScreen", &MenuManager::loadingScreen)
        .field("joinScreen", &MenuManager::joinScreen)
        .field("playButton", &MenuManager::playButton)
        .field("charCreationButton", &MenuManager::charCreationButton)
        .field("optionsButton", &MenuManager::optionsButton)
        .field("exitButton", &MenuManager::exitButton)
        .field("joinButton", &MenuManager::joinButton)
        .field("masterAudio", &MenuManager::masterAudio)
        .field("masterVolumePrefName", &MenuManager::masterVolumePrefName)
        .field("gfxTierPrefName", &MenuManager::gfxTierPrefName);
  }

  void awake() override;
  void start() override;

  void switchMode(screenModes _mode);
  void exitApp();
};

template <>
struct engine::EnumNames<MenuManager::screenModes> {
  // Names are listed in the order of the enum's values, so "join" at position 5 matches join = 5;
  // a new mode needs its name at the same position and a larger array size.
  static constexpr std::array<std::string_view, 6> names{"main", "character", "options", "loading", "play", "join"};
};
