#include "game/persistence/scene/loading_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/navigation/nav_mesh.h"
#include "game/persistence/scene/save_load_manager.h"

void LoadingScreen::update() {
  if (!SaveLoadManager::instance) return;
  // a first visit bakes the map's walkable mesh meanwhile; the slower of the two shows
  float baked = engine::NavMesh::bakeProgress();
  float progress = std::min(SaveLoadManager::instance->loadingProgress(), baked);
  if (progressBar) {
    progressBar->setMaxValue(1);
    progressBar->setValue(progress);
  }
  if (progressText)
    progressText->text = std::string(baked < 1 ? "Preparing the map " : "Loading ") +
                         std::to_string(static_cast<int>(std::round(progress * 100))) + "%";
}
