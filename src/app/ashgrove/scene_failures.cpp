/*
 * Listens for failed scene loads for as long as the object lives and keeps the latest reason as
 * text. In a window it also shows the reason with a single button; a further failure replaces the
 * earlier screen.
 */
#include "app/ashgrove/scene_failures.h"

#include "app/ashgrove/message_screen.h"
#include "engine/app/application.h"
#include "engine/core/runtime.h"

SceneFailures::SceneFailures(engine::SceneManager& scenes, bool headless)
    : scenes_(scenes),
      headless_(headless),
      subscription_(scenes.sceneFailed.add(
          [this](int index, const std::string& scene, const std::string& reason) { failed(index, scene, reason); })) {}

// The handler captures this, so it must not outlive the object.
SceneFailures::~SceneFailures() { scenes_.sceneFailed.remove(subscription_); }

void SceneFailures::failed(int index, const std::string& scene, const std::string& reason) {
  failure_ = "the scene \"" + scene + "\" could not be loaded: " + reason;
  if (headless_) return;
  if (screen_) engine::destroy(&screen_->object());
  // If the menu itself failed or does not exist, going back would lead nowhere, so the button
  // quits instead.
  bool menuWorks = index != menuSceneIndex && scenes_.hasScene(menuSceneIndex);
  MessageChoice leave = menuWorks ? MessageChoice{"Back to the menu", [this] { scenes_.loadScene(menuSceneIndex); }}
                                  : MessageChoice{"Quit", [] { engine::Application::quit(); }};
  screen_ = MessageScreen::show("A game file is broken",
                                reason + "\n\nThis part of the game cannot be played until the file is mended.", {leave});
}
