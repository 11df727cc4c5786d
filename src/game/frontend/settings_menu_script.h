#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/render/renderer_info.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

// The settings screen: graphics tier, master volume and look sensitivity, kept in the preference store.
class settingsMenuScript : public engine::Behaviour {
 public:
  enum class gfxMode { low = 0, medium = 1, high = 2 };
  static constexpr const char* initializedMarker = "yes";
  static constexpr int defaultTier = 0;
  static constexpr int gpuDefaultTier = 2;
  // The slider's value is a fraction: 1 is displayed as 100%.
  static constexpr float defaultVolume = 1;
  static constexpr float defaultSensitivity = 8;

  engine::Ref<engine::ui::Dropdown> graphicsDropdown;
  engine::Ref<engine::ui::Slider> VolumeSlider;
  engine::Ref<engine::ui::Slider> sensitivitySlider;
  std::shared_ptr<engine::AudioMixer> masterAudio;
  // These four strings are the keys in the preference store. Changing one leaves the value saved
  // under the old key unread.
  std::string gfxTierPrefName;
  std::string masterVolumePrefName;
  std::string initializationPrefName;
  std::string sensitivityPrefName;
  // Labels beside the sliders with their values.
  engine::Ref<engine::ui::Text> volumeValueText;
  engine::Ref<engine::ui::Text> sensitivityValueText;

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
        .field("volumeValueText", &settingsMenuScript::volumeValueText)
        .field("sensitivityValueText", &settingsMenuScript::sensitivityValueText);
  }

  void start() override;
  // The tier first written for a player who has chosen none: the lowest on a software renderer (and
  // headless), the highest on a graphics card.
  static int firstRunTier(const engine::RendererInfo& renderer) { return renderer.gpu() ? gpuDefaultTier : defaultTier; }

  // Each setter returns without storing anything when its control is not set.
  void setGraphics();
  void setSoundLevel();
  void setSensitivity();
};

template <>
struct engine::EnumNames<settingsMenuScript::gfxMode> {
  static constexpr std::array<std::string_view, 3> names{"low", "medium", "high"};
};
