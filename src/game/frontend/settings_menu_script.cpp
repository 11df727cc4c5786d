#include "game/frontend/settings_menu_script.h"

#include <cmath>
#include <cstdio>

#include "engine/app/preferences.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"
#include "game/frontend/master_volume.h"

void settingsMenuScript::start() {
  if (graphicsDropdown) graphicsDropdown->onValueChanged.add(lifetime(), [this](int) { setGraphics(); });
  if (VolumeSlider) VolumeSlider->onValueChanged.add(lifetime(), [this](float) { setSoundLevel(); });
  if (sensitivitySlider) sensitivitySlider->onValueChanged.add(lifetime(), [this](float) { setSensitivity(); });

  bool initialized = engine::Preferences::getString(initializationPrefName) == initializedMarker;
  int tier = initialized ? engine::Preferences::getInt(gfxTierPrefName)
                         : firstRunTier(runtime().service<engine::RenderSystem>().rendererInfo());
  float volume = initialized ? engine::Preferences::getFloat(masterVolumePrefName) : defaultVolume;
  float sensitivity = initialized ? engine::Preferences::getFloat(sensitivityPrefName) : defaultSensitivity;
  if (graphicsDropdown) graphicsDropdown->setValueWithoutNotify(tier);
  if (VolumeSlider) VolumeSlider->setValueWithoutNotify(volume);
  if (sensitivitySlider) sensitivitySlider->setValueWithoutNotify(sensitivity);

  setGraphics();
  setSoundLevel();
  setSensitivity();
  engine::Preferences::setString(initializationPrefName, initializedMarker);
}

void settingsMenuScript::setGraphics() {
  if (!graphicsDropdown) return;
  int tier = graphicsDropdown->value();
  runtime().service<engine::RenderSystem>().settings.qualityLevel = tier;
  engine::Preferences::setInt(gfxTierPrefName, tier);
}

void settingsMenuScript::setSoundLevel() {
  if (!VolumeSlider) return;
  float volume = VolumeSlider->value();
  engine::Preferences::setFloat(masterVolumePrefName, volume);
  applyMasterVolume(runtime(), masterAudio, volume);
  if (volumeValueText) volumeValueText->text = std::to_string(static_cast<int>(std::lround(volume * 100))) + "%";
}

void settingsMenuScript::setSensitivity() {
  if (!sensitivitySlider) return;
  float sensitivity = sensitivitySlider->value();
  engine::Preferences::setFloat(sensitivityPrefName, sensitivity);
  if (sensitivityValueText) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", sensitivity);
    sensitivityValueText->text = text;
  }
}
