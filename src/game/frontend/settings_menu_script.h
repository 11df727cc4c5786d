#pragma once
#include <memory>
#include <string>

#include "common/event.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/render/renderer_info.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

// The settings screen, in three tabs kept in the preference store: Controls (the bindings page, invert
// look, the mouse, pad and touch sensitivities), Display (window mode, resolution, vsync, frame cap, field
// of view, interface scale, graphics tier) and Audio (master volume, minutes between autosaves). The
// options scene shows it, and the pause panel opens a copy over the game.
class settingsMenuScript : public engine::Behaviour {
 public:
  enum class gfxMode { low = 0, medium = 1, high = 2 };
  static constexpr const char* initializedMarker = "yes";
  static constexpr int defaultTier = 0;
  static constexpr int gpuDefaultTier = 2;
  static constexpr float defaultVolume = 1;
  static constexpr float defaultSensitivity = 8;

  engine::Ref<engine::ui::Dropdown> graphicsDropdown;
  engine::Ref<engine::ui::Slider> VolumeSlider;
  engine::Ref<engine::ui::Slider> sensitivitySlider;
  std::shared_ptr<engine::AudioMixer> masterAudio;
  std::string gfxTierPrefName;
  std::string masterVolumePrefName;
  std::string initializationPrefName;
  std::string sensitivityPrefName;
  std::string touchSensitivityPrefName;
  // Labels beside the sliders with their values.
  engine::Ref<engine::ui::Text> volumeValueText;
  engine::Ref<engine::ui::Text> sensitivityValueText;

  // The tabs and their pages.
  engine::Ref<engine::ui::Button> controlsTab, displayTab, audioTab;
  engine::Ref<engine::Object> controlsPage, displayPage, audioPage;
  // Controls
  engine::Ref<engine::ui::Dropdown> invertLookDropdown;
  engine::Ref<engine::ui::Slider> padSensitivitySlider, touchSensitivitySlider;
  engine::Ref<engine::ui::Text> padSensitivityValueText, touchSensitivityValueText;
  // Display
  engine::Ref<engine::ui::Dropdown> windowModeDropdown, resolutionDropdown, vsyncDropdown, frameCapDropdown;
  engine::Ref<engine::ui::Slider> fieldOfViewSlider, uiScaleSlider;
  engine::Ref<engine::ui::Text> fieldOfViewValueText, uiScaleValueText;
  // Audio
  engine::Ref<engine::ui::Slider> autosaveSlider;
  engine::Ref<engine::ui::Text> autosaveValueText;
  // Back: to the main menu, or, over the pause panel, closing the copy.
  engine::Ref<engine::ui::Button> backButton;
  // Raised when the copy over the pause panel closes; with no listener Back goes to the main menu.
  Event<> onClosed;

  template <class R>
  static void reflect(R& r) {
    r.field("graphicsDropdown", &settingsMenuScript::graphicsDropdown)
        .field("VolumeSlider", &settingsMenuScript::VolumeSlider)
        .field("sensitivitySlider", &settingsMenuScript::sensitivitySlider)
        .field("masterAudio", &settingsMenuScript::masterAudio)
        .field("gfxTierPrefName", &settingsMenuScript::gfxTierPrefName)
        .field("masterVolumePrefName", &settingsMenuScript::masterVolumePrefName)
        .field("initializationPrefName", &settingsMenuScript::initializationPrefName)
        .field("sensitivityPrefName", &settingsMenuScript::sensitivityPrefName)
        .field("touchSensitivityPrefName", &settingsMenuScript::touchSensitivityPrefName)
        .field("volumeValueText", &settingsMenuScript::volumeValueText)
        .field("sensitivityValueText", &settingsMenuScript::sensitivityValueText)
        .field("controlsTab", &settingsMenuScript::controlsTab)
        .field("displayTab", &settingsMenuScript::displayTab)
        .field("audioTab", &settingsMenuScript::audioTab)
        .field("controlsPage", &settingsMenuScript::controlsPage)
        .field("displayPage", &settingsMenuScript::displayPage)
        .field("audioPage", &settingsMenuScript::audioPage)
        .field("invertLookDropdown", &settingsMenuScript::invertLookDropdown)
        .field("padSensitivitySlider", &settingsMenuScript::padSensitivitySlider)
        .field("touchSensitivitySlider", &settingsMenuScript::touchSensitivitySlider)
        .field("padSensitivityValueText", &settingsMenuScript::padSensitivityValueText)
        .field("touchSensitivityValueText", &settingsMenuScript::touchSensitivityValueText)
        .field("windowModeDropdown", &settingsMenuScript::windowModeDropdown)
        .field("resolutionDropdown", &settingsMenuScript::resolutionDropdown)
        .field("vsyncDropdown", &settingsMenuScript::vsyncDropdown)
        .field("frameCapDropdown", &settingsMenuScript::frameCapDropdown)
        .field("fieldOfViewSlider", &settingsMenuScript::fieldOfViewSlider)
        .field("uiScaleSlider", &settingsMenuScript::uiScaleSlider)
        .field("fieldOfViewValueText", &settingsMenuScript::fieldOfViewValueText)
        .field("uiScaleValueText", &settingsMenuScript::uiScaleValueText)
        .field("autosaveSlider", &settingsMenuScript::autosaveSlider)
        .field("autosaveValueText", &settingsMenuScript::autosaveValueText)
        .field("backButton", &settingsMenuScript::backButton);
  }

  void start() override;
  // The tier first written for a player who has chosen none: the lowest on a software renderer (and
  // headless), the highest on a graphics card.
  static int firstRunTier(const engine::RendererInfo& renderer) { return renderer.gpu() ? gpuDefaultTier : defaultTier; }

  void setGraphics();
  void setSoundLevel();
  void setSensitivity();

  enum class Tab { controls, display, audio };
  void showTab(Tab tab);
  void back();

 private:
  void bindControls();
  void showStoredChoices();
  void showResolutions();
  void setDisplay();
  void setLook();
  void setAutosave();
  void showValues();
};

template <>
struct engine::EnumNames<settingsMenuScript::gfxMode> {
  static constexpr std::array<std::string_view, 3> names{"low", "medium", "high"};
};
