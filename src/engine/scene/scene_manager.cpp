/*
 * Carries a scene load from request to active scene. start() records the request in a Loading and,
 * for an asynchronous file scene, sets a worker reading; the rest happens in sceneChange(). That
 * calls make() once a frame for a file scene until it returns true, then finish(), while a scene
 * built by code goes straight to finish(). Loading holds how far make() has come, so each call
 * resumes where the last one stopped. An exception out of make() drops the load and raises
 * sceneFailed.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <cstdint>
#include <future>
#include <stdexcept>

#include "engine/assets/catalogue.h"
#include "engine/core/content.h"
#include "engine/assets/object_loader.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Shares of the progress: reading the file, building its templates, copying them into the scene.
constexpr float readShare = 0.2f, buildShare = 0.3f, copyShare = 0.4f;
constexpr std::size_t unlimited = SIZE_MAX;

struct SceneFile {
  Json objects;
  std::size_t nodes = 0;  // of every tree in it, for the progress
};

// Counts the node itself and everything below it, so a root with two childless children gives 3.
std::size_t countNodes(const Json& node) {
  std::size_t n = 1;
  if (node.is_object())
    if (auto it = node.find("children"); it != node.end() && it->is_array())
      for (const Json& child : *it) n += countNodes(child);
  return n;
}

// On the worker, an exception thrown here is kept in the future and comes out of get() in make(),
// so both kinds of load fail through sceneChange().
SceneFile readSceneFile(const std::string& assetPath) {
  Json file = readContentFile(assetPath);
  if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array())
    throw DataError(Content::fileOf(assetPath) + ": a scene needs a list of \"objects\"");
  SceneFile scene{std::move(file["objects"])};
  for (const Json& root : scene.objects) scene.nodes += countNodes(root);
  return scene;
}

// An empty whole counts as complete, which lets a scene without objects pass through the progress
// sums without dividing by zero.
float share(std::size_t part, std::size_t whole) {
  return whole == 0 ? 1.0f : std::min(1.0f, static_cast<float>(part) / static_cast<float>(whole));
}

}  // namespace

struct SceneManager::Loading {
  const Scene* scene = nullptr;
  std::shared_ptr<SceneLoad> load;
  bool async = true;
  float startedAt = 0;
  // A future from std::async waits in its destructor, so dropping a load during the read lasts
  // until the worker has returned.
  std::future<SceneFile> reading;
  bool read = false;
  SceneFile file;
  std::unique_ptr<TemplateBuild> building;  // of the root after those staged
  std::size_t nodesRead = 0;
  std::vector<Ref<Object>> staged;  // templates read so far (null once copied)
  bool swapped = false;         // the old scene is gone
  std::size_t copied = 0;       // of the staged templates
  std::unique_ptr<StagedCopy> copying;

  // A load replaced or failed halfway still owns its templates. The copy in progress was made from
  // one of them, so it goes before they are destroyed; null entries were already destroyed in
  // make().
  ~Loading() {
    copying.reset();
    building.reset();
    for (Ref<Object>& t : staged)
      if (t) Runtime::current().destroyImmediate(t.get());
  }
};

void SceneManager::registerScene(int index, std::string name, Builder build) {
  scenes_.push_back({index, std::move(name), std::move(build), {}, {}});
}

void SceneManager::registerSceneFile(int index, std::string name, std::string assetPath, std::string loadingScreen) {
  scenes_.push_back({index, std::move(name), {}, std::move(assetPath), std::move(loadingScreen)});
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

// The first match wins if a name is registered twice. An unknown name throws before start() runs,
// so a load in progress is left alone.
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

const SceneLoad* SceneManager::currentLoad() const { return loading_ ? loading_->load.get() : nullptr; }

std::shared_ptr<SceneLoad> SceneManager::start(const Scene& scene, bool async) {
  // A newer request replaces the load in progress. Marking the old one done releases whoever polls
  // its handle, though its progress stays short of 1 and sceneLoaded is not raised for it.
  if (loading_) loading_->load->isDone = true;
  loading_ = std::make_shared<Loading>();
  loading_->scene = &scene;
  loading_->async = async;
  loading_->startedAt = Time::unscaledTime();
  loading_->load = std::make_shared<SceneLoad>();
  loading_->load->sceneName = scene.name;
  if (async && !scene.assetPath.empty()) {
    loading_->reading = std::async(std::launch::async, readSceneFile, scene.assetPath);
    showLoadingScreen(scene);
  }
  return loading_->load;
}

void SceneManager::showLoadingScreen(const Scene& scene) {
  if (scene.loadingScreen.empty() || loadingScreen_) return;
  try {
    Runtime& rt = Runtime::current();
    Object* shown = rt.instantiate(AssetCatalogue::get().templateAt(scene.loadingScreen));
    // Without this, swapOut() would destroy the loading screen with the old scene, before the
    // copying it is meant to cover.
    rt.keepAcrossLoads(shown);
    loadingScreen_ = shown;
  } catch (const DataError& e) {
    Log::error("Scene \"" + scene.name + "\" loads without its loading screen: " + e.what());
  }
}

void SceneManager::hideLoadingScreen() {
  if (loadingScreen_) Runtime::current().destroyImmediate(loadingScreen_.get());
  loadingScreen_ = nullptr;
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(const std::string& name) { return start(find(name), true); }
std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(int index) { return start(find(index), true); }
void SceneManager::loadScene(const std::string& name) { start(find(name), false); }
void SceneManager::loadScene(int index) { start(find(index), false); }

void SceneManager::sceneChange() {
  if (!loading_) return;
  // This second reference keeps the Loading alive while make() works on it, even if loading_ is
  // replaced meanwhile.
  auto loading = loading_;
  const Scene& scene = *loading->scene;
  try {
    if (!scene.assetPath.empty() && !make(*loading)) return;
  } catch (const std::exception& e) {
    Log::error("Scene \"" + scene.name + "\" could not be loaded: " + e.what());
    loading->load->isDone = true;
    // Cleared before the event is raised, so a handler of sceneFailed can request another scene
    // without this reset discarding it.
    loading_.reset();
    hideLoadingScreen();
    sceneFailed.raise(scene.index, scene.name, e.what());
    return;
  }
  finish();
}

bool SceneManager::make(Loading& l) {
  const std::string file = Content::fileOf(l.scene->assetPath);
  if (!l.read) {
    // At a fixed frame time the worker is waited for in the same frame in every run.
    float reading = Time::unscaledTime() - l.startedAt;
    // The worker is not asked whether it is done, only the clock: after 0.1 of the 0.25 seconds
    // progress is 0.2 * 0.1 / 0.25 = 0.08. Once the time is up, get() blocks if the file is still
    // being read.
    if (l.async && reading < readingSeconds) {
      l.load->progress = readShare * reading / readingSeconds;
      return false;
    }
    l.file = l.async ? l.reading.get() : readSceneFile(l.scene->assetPath);
    l.read = true;
  }

  Json& roots = l.file.objects;
  std::size_t budget = l.async ? nodesPerFrame : unlimited;
  while (l.staged.size() < roots.size() && budget > 0) {
    if (!l.building) l.building = std::make_unique<TemplateBuild>(roots[l.staged.size()], file);
    std::size_t before = l.building->nodesRead();
    bool built = l.building->step(budget);
    std::size_t used = l.building->nodesRead() - before;
    l.nodesRead += used;
    // One frame's budget is shared by several roots: 1200 nodes used of 3000 leave 1800 for the
    // next. The min keeps the unsigned value from wrapping if a step uses more than it was given.
    budget -= std::min(used, budget);
    // An unfinished root stays in building, and the next frame goes on with it.
    if (!built) break;
    l.staged.push_back(l.building->take());
    l.building.reset();
  }
  l.load->progress = readShare + buildShare * share(l.nodesRead, l.file.nodes);
  if (l.staged.size() < roots.size()) return false;
  // Every template exists by now, so a file that fails to read or build leaves the old scene in
  // place.
  if (!l.swapped) {
    swapOut(*l.scene);
    l.swapped = true;
    if (l.async) return false;  // the copying starts with a frame of its own
  }

  budget = l.async ? copiesPerFrame : unlimited;
  while (l.copied < l.staged.size()) {
    if (!l.copying) l.copying = std::make_unique<StagedCopy>(*l.staged[l.copied]);
    std::size_t before = l.copying->work();
    bool copied = l.copying->step(budget);
    std::size_t used = l.copying->work() - before;
    budget -= std::min(used, budget);
    if (!copied) break;
    // The copy no longer needs its template. Going through a large one's objects, and waking them,
    // take a frame each.
    bool large = l.async && l.copying->work() > copiesPerFrame;
    // A large copy ends over three frames: the one doing the last work stops here, the next
    // destroys the template, and the one after finds the entry null and calls finish(). This
    // relies on step() returning true without new work once the copy is complete.
    if (large && used > 0) break;
    if (l.staged[l.copied]) {
      Runtime::current().destroyImmediate(l.staged[l.copied].get());
      l.staged[l.copied] = nullptr;
      if (large) break;
    }
    l.copying->finish();
    l.copying.reset();
    ++l.copied;
  }
  float copying = l.copying ? l.copying->progress() : 0;
  // With one of four templates copied and the second half done, this is 0.5 + 0.4 * 1.5 / 4 =
  // 0.65. The max avoids dividing by zero for an empty scene, and the last 0.1 is left to
  // finish().
  l.load->progress = readShare + buildShare + copyShare * (static_cast<float>(l.copied) + copying) / static_cast<float>(std::max<std::size_t>(l.staged.size(), 1));
  return l.copied == l.staged.size();
}

// The names are set in swapOut(), before any new object is copied, so a call from a new object's
// hook reports the new scene.
void SceneManager::fail(const std::string& reason) {
  Log::error("Scene \"" + activeName_ + "\" cannot run: " + reason);
  sceneFailed.raise(activeIndex_, activeName_, reason);
}

// The old scene goes; the new one is the active scene from here on, for the hooks of its objects.
void SceneManager::swapOut(const Scene& next) {
  Runtime::current().destroySceneObjects();
  activeName_ = next.name;
  activeIndex_ = next.index;
}

void SceneManager::finish() {
  // Emptying loading_ first lets the builder or a sceneLoaded handler request the next scene
  // without touching this load.
  auto loading = std::move(loading_);
  // Only scenes built by code swap here; make() has already done it for a file scene.
  if (loading->scene->build) {
    swapOut(*loading->scene);
    loading->scene->build();
  }
  hideLoadingScreen();  // the scene's own is up now
  loading->load->progress = 1;
  loading->load->isDone = true;
  sceneLoaded.raise(activeName_);
}

}  // namespace engine
