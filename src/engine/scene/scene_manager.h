#pragma once
#include <functional>
#include <memory>
#include <string>
#include <deque>
#include <vector>

#include "common/event.h"
#include "engine/core/runtime.h"
#include "engine/core/system.h"

namespace engine {

// A scene load in progress. progress runs from 0 to 0.9 while the scene is read and
// reaches 1 when it has replaced the old one (the frame isDone turns true).
struct SceneLoad {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
};

// Scenes by build index and by name. A scene is either a file of data/ ({"objects": [<node>,
// ...]}, see object_loader.h) or built by code. Loading replaces every object of the active
// scene except those kept across loads, in the scene-change step of a frame.
class SceneManager : public System {
 public:
  using Builder = std::function<void()>;

  int order() const override { return -100; }

  void registerScene(int index, std::string name, Builder build);
  void registerSceneFile(int index, std::string name, std::string assetPath);
  bool hasScene(const std::string& name) const;
  bool hasScene(int index) const;

  // Reads the scene over the next frames (a few root objects a frame) and swaps it in.
  std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
  std::shared_ptr<SceneLoad> loadSceneAsync(int index);
  // The whole scene in the next frame's scene-change step.
  void loadScene(const std::string& name);
  void loadScene(int index);

  const std::string& activeSceneName() const { return activeName_; }
  int activeSceneIndex() const { return activeIndex_; }
  // Raised with the scene's name once it has replaced the old one.
  Event<const std::string&> sceneLoaded;
  // Raised with the scene's build index, its name and the reason when a scene cannot be loaded or cannot run.
  Event<int, const std::string&, const std::string&> sceneFailed;
  // For a behaviour that finds the content of the active scene broken: logs the reason and raises
  // sceneFailed.
  void fail(const std::string& reason);

  void sceneChange() override;

  // Root objects read per frame by an asynchronous load.
  static constexpr int rootsPerFrame = 8;

 private:
  struct Scene {
    int index;
    std::string name;
    Builder build;
    std::string assetPath;
  };
  struct Loading;
  const Scene& find(const std::string& name) const;
  const Scene& find(int index) const;
  std::shared_ptr<SceneLoad> start(const Scene& scene, bool async);
  void finish();

  std::deque<Scene> scenes_;  // stable addresses while a load refers to one
  std::string activeName_;
  int activeIndex_ = -1;
  std::shared_ptr<Loading> loading_;
};

}  // namespace engine
