#pragma once
#include <string>

#include "common/event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

// Loads a scene behind a loading screen that shows how far the load has come.
class LoadSceneScript : public engine::Behaviour {
 public:
  // The menu's share of the whole way into a world; the world's own loading screen shows the rest.
  static constexpr float shownShare = 80;

  std::string sceneName;
  engine::Ref<engine::ui::Text> loadingText;
  engine::Ref<engine::Object> loadingScreen;

  template <class R>
  static void reflect(R& r) {
    r.field("sceneName", &LoadSceneScript::sceneName)
        .field("loadingText", &LoadSceneScript::loadingText)
        .field("loadingScreen", &LoadSceneScript::loadingScreen);
  }

  // Raised when the scene could not be loaded and this one stays.
  Event<> failed;

  void chanceScene();
  engine::Routine loadSceneWait();
  bool isLoading() const { return loading_; }

 private:
  bool loading_ = false;
};

// "42%": the whole part of the progress (kept within 0 to 1) times the shown share.
std::string loadingPercentText(float progress);
