#include "game/persistence/scene/loading_screen.h"

#include <cmath>
#include <string>

#include "game/persistence/scene/save_load_manager.h"

void LoadingScreen::update() {
  if (!SaveLoadManager::instance) return;
  float progress = SaveLoadManager::instance->loadingProgress();
  if (progressBar) {
    progressBar->setMaxValue(1);
    progressBar->setValue(progress);
  }
  if (progressText) progressText->text = "Loading " + std::to_string(static_cast<int>(std::round(progress * 100))) + "%";
}
