#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/ashgrove/register.h"
#include "common/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/sdl_platform.h"
#include "engine/scene/scene_manager.h"

namespace testing_support {

// A scene of the game in a real window, stepped by the test frame by frame, for screenshots.
// Check opened() first: without a display there is no window.
class SceneWindow {
 public:
  explicit SceneWindow(engine::WindowSettings settings) : platform_(engine::makeSdlPlatform(keepingFrames(settings), error_)) {
    static bool registered = (registerTypes(), true);
    (void)registered;
  }
  bool opened() const { return platform_ != nullptr; }
  const std::string& error() const { return error_; }

  // Reads the scene from its file; it replaces the empty one in the next frame. Randomness starts from
  // the same seed each time, so the pictures come out the same run after run.
  void load(int index, const std::string& name, const std::string& file) {
    Random::seed(1);
    auto& scenes = engine::Runtime::current().service<engine::SceneManager>();
    scenes.registerSceneFile(index, name, file);
    scenes.loadScene(name);
  }
  void frame(float dt = 1.0f / 60.0f) {
    platform_->pumpEvents(runtime_);
    runtime_.frame(dt);
    platform_->present();
  }
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  bool screenshot(const std::filesystem::path& file) { return platform_->saveScreenshot(file.string()); }
  engine::Runtime& runtime() { return runtime_; }

 private:
  static engine::WindowSettings keepingFrames(engine::WindowSettings s) {
    s.keepFrames = true;
    return s;
  }
  std::string error_;
  // The window opens before the runtime and closes after it.
  std::unique_ptr<engine::Platform> platform_;
  engine::Runtime runtime_;
};

}  // namespace testing_support
