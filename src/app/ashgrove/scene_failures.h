#pragma once
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/scene_manager.h"

class MessageScreen;

// A scene whose content is broken cannot be played. Headless, the run ends with the reason; in a window
// the player reads it and goes back to the menu (or quits, when the menu itself is what broke).
class SceneFailures {
 public:
  static constexpr int menuSceneIndex = 0;

  SceneFailures(engine::SceneManager& scenes, bool headless);
  ~SceneFailures();
  SceneFailures(const SceneFailures&) = delete;
  SceneFailures& operator=(const SceneFailures&) = delete;
  // What went wrong last, for the terminal; none while every scene loaded.
  const std::optional<std::string>& failure() const { return failure_; }
  bool endsTheRun() const { return failure_ && headless_; }

 private:
  void failed(int index, const std::string& scene, const std::string& reason);

  engine::SceneManager& scenes_;
  bool headless_;
  decltype(engine::SceneManager::sceneFailed)::Id subscription_;
  std::optional<std::string> failure_;
  engine::Ref<MessageScreen> screen_;
};
