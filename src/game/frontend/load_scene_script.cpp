#include "game/frontend/load_scene_script.h"

#include "common/mathf.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"

std::string loadingPercentText(float progress) {
  return std::to_string(static_cast<int>(mathf::clamp01(progress) * LoadSceneScript::shownShare)) + "%";
}

void LoadSceneScript::chanceScene() { startRoutine(loadSceneWait()); }

engine::Routine LoadSceneScript::loadSceneWait() {
  loading_ = true;
  auto load = engine::Runtime::current().service<engine::SceneManager>().loadSceneAsync(sceneName);
  if (loadingScreen) loadingScreen->setActive(true);
  while (!load->isDone) {
    if (loadingText) loadingText->text = loadingPercentText(load->progress);
    co_await engine::nextFrame();
  }
  // Still here: the scene could not replace this one (the reason is logged); the menu comes back.
  loading_ = false;
  if (loadingScreen) loadingScreen->setActive(false);
  failed.raise();
}
