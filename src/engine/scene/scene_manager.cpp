/*
 * Holds the registered scenes and carries out one load at a time as a small state machine. A
 * request only records what to load; each call of sceneChange() then moves it on: a file scene is
 * parsed, its root objects become templates, and finish() swaps them in. A scene built by code
 * goes straight to finish(). The old scene's objects are destroyed only there, so a failure caught
 * while reading leaves the active scene as it was.
 */
#include "engine/scene/scene_manager.h"

#include <stdexcept>

#include "engine/assets/catalogue.h"
#include "engine/core/content.h"
#include "engine/assets/object_loader.h"
#include "engine/core/log.h"

namespace engine {

// State of one load, kept between calls of sceneChange(). `next` is the first entry of `objects`
// not yet built; whoever ends the load must destroy what is in `staged`.
struct SceneManager::Loading {
  const Scene* scene = nullptr;
  std::shared_ptr<SceneLoad> load;
  bool async = true;
  bool parsed = false;
  Json objects;
  std::size_t next = 0;
  std::vector<Object*> staged;  // templates read so far
};

void SceneManager::registerScene(int index, std::string name, Builder build) {
  scenes_.push_back({index, std::move(name), std::move(build), {}});
}

void SceneManager::registerSceneFile(int index, std::string name, std::string assetPath) {
  scenes_.push_back({index, std::move(name), {}, std::move(assetPath)});
}

bool SceneManager::hasScene(const std::string& name) const {
  for (const Scene& s : scenes_)
    if (s.name == name) return true;
  return false;
}

bool SceneManager::hasScene(int index) const {
  for (const Scene& s : scenes_)
    if (s.index == index) return true;
  return false;
}

const SceneManager::Scene& SceneManager::find(const std::string& name) const {
  for (const Scene& s : scenes_)
    if (s.name == name) return s;
  throw std::invalid_argument("no scene named \"" + name + "\"");
}

const SceneManager::Scene& SceneManager::find(int index) const {
  for (const Scene& s : scenes_)
    if (s.index == index) return s;
  throw std::invalid_argument("no scene with index " + std::to_string(index));
}

// A new request replaces the one in progress: its templates are destroyed and its handle is marked
// done, with progress still below 1.
std::shared_ptr<SceneLoad> SceneManager::start(const Scene& scene, bool async) {
  if (loading_) {
    for (Object* t : loading_->staged) Runtime::current().destroyImmediate(t);
    loading_->load->isDone = true;
  }
  loading_ = std::make_shared<Loading>();
  loading_->scene = &scene;
  loading_->async = async;
  loading_->load = std::make_shared<SceneLoad>();
  loading_->load->sceneName = scene.name;
  return loading_->load;
}

// find() throws for an unknown scene before start() runs, so a bad request does not disturb a load
// in progress.
std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(const std::string& name) { return start(find(name), true); }
std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(int index) { return start(find(index), true); }
void SceneManager::loadScene(const std::string& name) { start(find(name), false); }
void SceneManager::loadScene(int index) { start(find(index), false); }

void SceneManager::sceneChange() {
  if (!loading_) return;
  auto loading = loading_;
  const Scene& scene = *loading->scene;
  try {
    if (!scene.assetPath.empty()) {
      if (!loading->parsed) {
        Json file = readContentFile(scene.assetPath);
        if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array())
          throw DataError(Content::fileOf(scene.assetPath) + ": a scene needs a list of \"objects\"");
        loading->objects = std::move(file["objects"]);
        loading->parsed = true;
        // Parsing takes a call of its own in an asynchronous load; templates are built from the
        // next one on.
        if (loading->async) return;
      }
      std::size_t total = loading->objects.size();
      // With 20 root objects an asynchronous load builds 8, 8 and 4 in three calls, a synchronous
      // one all 20 in one.
      std::size_t budget = loading->async ? rootsPerFrame : total;
      for (std::size_t n = 0; n < budget && loading->next < total; ++n, ++loading->next)
        loading->staged.push_back(
            ObjectLoader::buildTemplate(loading->objects[loading->next], Content::fileOf(scene.assetPath)));
      // After 8 of 20 objects progress is 0.9 * 8 / 20 = 0.36. An empty list is handled apart to
      // avoid dividing by zero.
      loading->load->progress = total == 0 ? 0.9f : 0.9f * static_cast<float>(loading->next) / static_cast<float>(total);
      if (loading->next < total) return;
    }
  } catch (const std::exception& e) {
    Log::error("Scene \"" + scene.name + "\" could not be loaded: " + e.what());
    for (Object* t : loading->staged) Runtime::current().destroyImmediate(t);
    loading->load->isDone = true;
    // Cleared before the event is raised, so a handler can start another load at once.
    loading_.reset();
    sceneFailed.raise(scene.index, scene.name, e.what());
    return;
  }
  finish();
}

void SceneManager::fail(const std::string& reason) {
  Log::error("Scene \"" + activeName_ + "\" cannot run: " + reason);
  sceneFailed.raise(activeIndex_, activeName_, reason);
}

void SceneManager::finish() {
  // Leaves loading_ empty, so a builder or a sceneLoaded handler can request the next scene
  // without cancelling this one.
  auto loading = std::move(loading_);
  Runtime& rt = Runtime::current();
  rt.destroySceneObjects();
  // Set before the new objects exist, so code that runs while they are built already sees the new
  // scene as active.
  activeName_ = loading->scene->name;
  activeIndex_ = loading->scene->index;
  if (loading->scene->build) {
    loading->scene->build();
  } else {
    for (Object* t : loading->staged) {
      rt.instantiate(*t);
      rt.destroyImmediate(t);
    }
  }
  loading->load->progress = 1;
  loading->load->isDone = true;
  sceneLoaded.raise(activeName_);
}

}  // namespace engine
