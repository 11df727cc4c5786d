#pragma once
#include <functional>
#include <memory>
#include <string>
#include <deque>
#include <vector>

#include "common/event.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/system.h"

namespace engine {

// A scene load in progress. progress runs from 0 to 0.9 while the scene is read and made, and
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
  // `loadingScreen`, a template, is shown while the scene is loaded asynchronously; the scene's
  // own copy of it takes over once the scene is in.
  void registerSceneFile(int index, std::string name, std::string assetPath, std::string loadingScreen = {});
  bool hasScene(const std::string& name) const;
  bool hasScene(int index) const;

  // Makes the scene over the next frames and swaps it in: the file is read on a worker while the
  // frames go on, then its templates are built and its objects copied a slice a frame; the old scene
  // goes when the copying starts. Each stage takes the same frames in every run at a fixed frame
  // time, so a headless game stays the same from run to run.
  std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
  std::shared_ptr<SceneLoad> loadSceneAsync(int index);
  // The whole scene in the next frame's scene-change step.
  void loadScene(const std::string& name);
  void loadScene(int index);

  // The load in progress, or null.
  const SceneLoad* currentLoad() const;
  // True while the loading screen of a scene being loaded stands in for it.
  bool showsLoadingScreen() const { return static_cast<bool>(loadingScreen_); }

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

  // The frames' time given to reading the file before a frame waits for the worker.
  static constexpr float readingSeconds = 0.25f;
  // Nodes of the file made into templates a frame, then objects or behaviours copied a frame.
  static constexpr std::size_t nodesPerFrame = 3000;
  static constexpr std::size_t copiesPerFrame = 12000;

 private:
  struct Scene {
    int index;
    std::string name;
    Builder build;
    std::string assetPath;
    std::string loadingScreen;
  };
  struct Loading;
  const Scene& find(const std::string& name) const;
  const Scene& find(int index) const;
  std::shared_ptr<SceneLoad> start(const Scene& scene, bool async);
  // The next slice of a file scene's load; true once its objects are all in.
  bool make(Loading& loading);
  void swapOut(const Scene& next);
  void finish();
  void showLoadingScreen(const Scene& scene);
  void hideLoadingScreen();

  std::deque<Scene> scenes_;  // stable addresses while a load refers to one
  std::string activeName_;
  int activeIndex_ = -1;
  std::shared_ptr<Loading> loading_;
  Ref<Object> loadingScreen_;
};

}  // namespace engine
