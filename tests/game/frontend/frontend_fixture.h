/*
 * Runs the shipped scenes inside a gtest fixture and lets a test act as a player would: open a
 * scene, click, press, type, then look at the objects. Objects are reached by a path that starts
 * at a scene root, and a wrong path throws, which ends the test as a failure. The helpers that act
 * also run a frame or two, so their effect can be checked right after; framesUntil is for what
 * takes longer.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/ashgrove/register.h"
#include "engine/ads/ads.h"
#include "engine/app/application.h"
#include "engine/app/preferences.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/persistence/save_data.h"
#include "game/persistence/serialization_manager.h"
#include "support/runtime_fixture.h"

namespace testing_support {

// The front end's scenes as the build ships them, run headless in a scratch data folder and driven
// through the UI's own pointer events and the keyboard.
class FrontEnd : public ::testing::Test {
 protected:
  FrontEnd() {
    engine::Log::setEchoToStderr(false);
    // The folder is set before the preferences are reloaded, so that values left in memory by an
    // earlier test do not carry over.
    engine::Application::setPersistentDataPath(dataDir.path);
    engine::Preferences::reload();
    SaveData::setCurrent(std::make_shared<SaveData>());
    Random::seed(7);
    runtime = std::make_unique<engine::Runtime>();
    // A function's static is initialised once per process, so the types are registered for the
    // first test only, though every test builds a new runtime.
    static bool registered = (registerTypes(), true);
    (void)registered;
    auto& scenes = engine::Runtime::current().service<engine::SceneManager>();
    scenes.registerSceneFile(0, "MainMenu", "Scenes/MainMenu");
    scenes.registerSceneFile(1, "Game", "Scenes/Game");
    scenes.registerSceneFile(2, "Options", "Scenes/Options");
    scenes.registerSceneFile(3, "Play", "Scenes/Play");
  }
  ~FrontEnd() override {
    // The runtime goes while the echo is still off and the scratch folder still exists.
    runtime.reset();
    engine::Log::setEchoToStderr(true);
  }

  void open(const std::string& scene) {
    engine::Runtime::current().service<engine::SceneManager>().loadScene(scene);
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime->frame(1.0f / 60.0f);
  }
  // Frames until the condition holds; false when it never does within the limit.
  template <class F>
  bool framesUntil(F&& done, int limit = 900) {
    // The default limit of 900 frames at 1/60 s is 15 seconds of game time.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }

  engine::Object& find(const std::string& path) const {
    // For "MainMenu/PreviewCharacter" the root is "MainMenu" and the rest is looked up below it. A
    // path without a slash is a root's name as a whole. If several roots share the name, each is
    // tried in turn.
    std::string rootName = path.substr(0, path.find('/'));
    for (engine::Object* root : runtime->roots())
      if (root->name() == rootName) {
        if (rootName == path) return *root;
        if (engine::Object* o = root->find(path.substr(rootName.size() + 1))) return *o;
      }
    throw std::runtime_error("no object " + path);
  }
  template <class T>
  T& get(const std::string& path) const {
    T* t = find(path).get<T>();
    if (!t) throw std::runtime_error("no such behaviour on " + path);
    return *t;
  }
  bool shown(const std::string& path) const { return find(path).activeInHierarchy(); }

  // A mouse click in the middle of the button, as the UI sees it.
  void click(engine::ui::Button& button) {
    auto& ui = runtime->service<engine::ui::UiSystem>();
    // Brings the rectangles up to date first, since the click is aimed at the button's corners on
    // screen.
    ui.layout();
    Vec2 at = engine::ui::bounds(button.get<engine::ui::RectTransform>()->screenCorners()).center();
    ui.pointerDown(-1, at);
    ui.pointerUp(-1, at);
    frames(1);
  }
  void click(const std::string& path) { click(get<engine::ui::Button>(path)); }

  void press(engine::Key key) {
    auto& input = engine::Runtime::current().service<engine::Input>();
    // Down and up fall in separate frames, so the key is held for exactly one.
    input.keyChanged(key, true);
    frames(1);
    input.keyChanged(key, false);
    frames(1);
  }
  void type(const std::string& text) {
    engine::Runtime::current().service<engine::Input>().textTyped(text);
    frames(1);
  }

  engine::Advertising& ads() { return runtime->service<engine::Advertising>(); }

  std::string savePath(const std::string& world) const { return SerializationManager::savePath(world); }
  void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Files in the save folder (the folder of temporaries beside them is not a world).
  std::size_t saveFileCount() const {
    // With the error code, a save folder that does not exist yet counts as 0 files instead of
    // throwing.
    std::error_code e;
    std::size_t n = 0;
    for (std::filesystem::directory_iterator it(SerializationManager::saveFolder(), e), end; !e && it != end; ++it)
      n += it->is_regular_file();
    return n;
  }

  TempDir dataDir;
  std::unique_ptr<engine::Runtime> runtime;
};

}  // namespace testing_support
