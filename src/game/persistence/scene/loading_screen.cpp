#include "game/persistence/scene/loading_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/navigation/nav_mesh.h"
#include "engine/scene/scene_manager.h"
#include "game/persistence/scene/save_load_manager.h"

void LoadingScreen::update() {
  float progress = 0;
  float baked = 1;
  if (SaveLoadManager::instance) {
    // a first visit bakes the map's walkable mesh meanwhile; the slower of the two shows
    baked = engine::NavMesh::bakeProgress();
    progress = std::min(SaveLoadManager::instance->loadingProgress(), baked);
  } else if (const engine::SceneLoad* load = runtime().service<engine::SceneManager>().currentLoad()) {
    // standing in for the scene's own screen while the scene is made
    progress = load->progress * SaveLoadManager::sceneShare;
  } else {
    return;
  }
  if (progressBar) {
    progressBar->setMaxValue(1);
    progressBar->setValue(progress);
  }
  if (progressText)
    progressText->text = std::string(baked < 1 ? "Preparing the map " : "Loading ") +
                         std::to_string(static_cast<int>(std::round(progress * 100))) + "%";
}
