#include "app/ashgrove/game_loop.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/ashgrove/message_screen.h"
#include "app/ashgrove/register.h"
#include "common/random.h"
#include "engine/app/application.h"
#include "engine/app/files.h"
#include "engine/app/preferences.h"
#include "engine/assets/catalogue.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input_script.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_platform.h"
#include "engine/sandbox/sandbox.h"
#include "engine/scene/scene_manager.h"
#include "game/persistence/scene/enter_world.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/persistence/serialization_manager.h"

namespace {

// Set to 1 to lift the frame-rate cap and vsync, as --uncapped does.
constexpr const char* uncappedPrefName = "uncappedFrameRate";
constexpr int menuSceneIndex = 0;

bool displayAvailable() {
  auto set = [](const char* v) { return std::getenv(v) && *std::getenv(v); };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

void openLogFile() {
  std::string folder = engine::Application::persistentDataPath() + "/logs";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!engine::Log::openFile(folder + "/ashgrove.log"))
    engine::Log::warning("Cannot write the log file in " + folder);
}

// Writes killed midway (of the preferences, of a world) leave their temporary files behind.
void removeStaleTemporaryFiles() {
  engine::removeStaleTemporaryFiles(engine::Application::persistentDataPath());
  SerializationManager::removeStaleTemporaryFiles();
}

// The scenes of the build, in data/Scenes/build.json: [{"index", "name", "file"}].
void registerScenes(engine::SceneManager& scenes) {
  engine::Json list = engine::readContentFile("Scenes/build");
  if (!list.is_object() || !list["scenes"].is_array())
    throw engine::DataError("Scenes/build.json: expected {\"scenes\": [...]}");
  for (const engine::Json& s : list["scenes"]) {
    if (!s.is_object() || !s["index"].is_number_integer() || !s["name"].is_string() || !s["file"].is_string())
      throw engine::DataError("Scenes/build.json: each scene needs an index, a name and a file");
    scenes.registerSceneFile(s["index"].get<int>(), s["name"].get<std::string>(), s["file"].get<std::string>());
  }
  // A look at the engine's rendering, UI, input and sound, outside the game.
  scenes.registerScene(100, "sandbox", [] { engine::buildSandbox(); });
}

// The first scene of the run, as the options name it; false (with the reason on stderr) when there is none.
bool startScene(const Options& options, engine::SceneManager& scenes) {
  if (options.world) {
    EnterWorldResult entered = enterWorld(*options.world);
    if (!entered) {
      std::cerr << "ashgrove: " << entered.error << "\n";
      return false;
    }
    engine::Log::info((entered.created ? "Created the world " : "Entering the world ") +
                      SerializationManager::printableName(*options.world));
    scenes.loadScene(gameSceneName);
  } else if (options.scene) {
    if (!scenes.hasScene(*options.scene)) {
      std::cerr << "ashgrove: there is no scene named \"" << *options.scene << "\"\n";
      return false;
    }
    scenes.loadScene(*options.scene);
  } else {
    scenes.loadScene(menuSceneIndex);
  }
  return true;
}

// A scene whose content is broken cannot be played. Headless, the run ends with the reason; in a window
// the player reads it and goes back to the menu (or quits, when the menu itself is what broke).
class SceneFailures {
 public:
  SceneFailures(engine::SceneManager& scenes, bool headless) : scenes_(scenes), headless_(headless) {
    scenes.sceneFailed.add(
        [this](int index, const std::string& scene, const std::string& reason) { failed(index, scene, reason); });
  }
  const std::optional<std::string>& failure() const { return failure_; }
  bool endsTheRun() const { return failure_ && headless_; }

 private:
  void failed(int index, const std::string& scene, const std::string& reason) {
    failure_ = "the scene \"" + scene + "\" could not be loaded: " + reason;
    if (headless_) return;
    if (screen_) engine::destroy(&screen_->object());
    bool menuWorks = index != menuSceneIndex && scenes_.hasScene(menuSceneIndex);
    std::string message = reason + "\n\nThis part of the game cannot be played until the file is mended.";
    MessageChoice leave = menuWorks ? MessageChoice{"Back to the menu", [this] { scenes_.loadScene(menuSceneIndex); }}
                                    : MessageChoice{"Quit", [] { engine::Application::quit(); }};
    screen_ = MessageScreen::show("A game file is broken", message, {leave});
  }

  engine::SceneManager& scenes_;
  bool headless_;
  std::optional<std::string> failure_;
  engine::Ref<MessageScreen> screen_;
};

// Frames as the loop runs them: events, the frame, the picture.
class FrameDriver {
 public:
  FrameDriver(engine::Runtime& runtime, engine::Platform& platform, const Options& options)
      : runtime_(runtime), platform_(platform), fixed_(options.frameTime), last_(platform.now()) {}

  // False once the window was closed.
  bool step() {
    if (!platform_.pumpEvents(runtime_)) return false;
    float dt = fixed_.value_or(1.0f / 60.0f);
    if (!platform_.headless() && !fixed_) {
      double now = platform_.now();
      dt = static_cast<float>(now - last_);
      last_ = now;
    }
    runtime_.frame(dt);
    platform_.present();
    return true;
  }

 private:
  engine::Runtime& runtime_;
  engine::Platform& platform_;
  std::optional<float> fixed_;
  double last_;
};

// Why the world could not be saved when the game quit; empty when it was saved or there is no world.
std::string unsavedWorld() {
  const auto& manager = SaveLoadManager::instance;
  return manager ? manager->saveError() : std::string();
}

// A world that could not be saved at quit: the player is told why and may try again (after freeing
// space, say) or quit without it. True once it was saved.
bool askToSaveAgain(FrameDriver& frames) {
  enum class Choice { None, TryAgain, QuitAnyway } choice = Choice::None;
  auto message = [] {
    return "The world " + SerializationManager::printableName(SaveData::current()->saveName) +
           " could not be saved:\n" + unsavedWorld() + "\n\nWhat was played since the last save is lost if you quit now.";
  };
  engine::Time::setTimeScale(0);  // the world holds still while the player decides
  engine::Application::cancelQuit();
  engine::Ref<MessageScreen> screen = MessageScreen::show(
      "The world could not be saved", message(),
      {{"Try again", [&] { choice = Choice::TryAgain; }}, {"Quit anyway", [&] { choice = Choice::QuitAnyway; }}});
  // Closing the window or another quit request while the question stands is quitting anyway.
  while (frames.step() && !engine::Application::quitRequested() && choice != Choice::QuitAnyway) {
    if (choice != Choice::TryAgain) continue;
    choice = Choice::None;
    if (SaveLoadManager::instance->updateSave()) return true;
    screen->setMessage(message());
  }
  return false;
}

}  // namespace

int runGame(const Options& options) {
  if (options.dataDir) engine::Application::setPersistentDataPath(*options.dataDir);
  if (!options.headless && !displayAvailable()) {
    std::cerr << "ashgrove: no display was found, so the game window cannot open.\n"
                 "Run it on a desktop session, or play headless with: ashgrove --headless\n";
    return 2;
  }

  openLogFile();
  removeStaleTemporaryFiles();
  if (options.seed) Random::seed(*options.seed);
  std::unique_ptr<engine::Platform> platform;
  if (options.headless) {
    platform = engine::makeHeadlessPlatform();
  } else {
    std::string why;
    engine::WindowSettings window;
    window.uncapped = options.uncapped || engine::Preferences::getInt(uncappedPrefName) != 0;
    platform = engine::makeSdlPlatform(window, why);
    if (!platform) {
      std::cerr << "ashgrove: the game window cannot open: " << why << "\n"
                   "Play headless with: ashgrove --headless\n";
      return 2;
    }
  }

  engine::Runtime runtime;
  if (options.inputScript) {
    try {
      runtime.service<engine::ScriptedInputSource>().setScript(
          engine::InputScript::parse(engine::readFile(*options.inputScript)));
    } catch (const std::exception& e) {
      std::cerr << "ashgrove: the input script cannot be used: " << e.what() << "\n";
      return 2;
    }
  }
  auto& scenes = engine::SceneManager::get();
  SceneFailures failures(scenes, platform->headless());
  try {
    registerTypes();
    registerScenes(scenes);
    // Zombies walk a mesh baked from each scene's static ground and buildings, kept on disk by its inputs.
    engine::NavMesh::setCacheFolder(engine::Application::persistentDataPath() + "/cache/navmesh");
    scenes.sceneLoaded.add([](const std::string&) { engine::NavMesh::bake(); });
    if (!startScene(options, scenes)) return 2;
  } catch (const engine::DataError& e) {
    std::cerr << "ashgrove: the game's content could not be loaded: " << e.what() << "\n";
    engine::Log::error(std::string("Content could not be loaded: ") + e.what());
    return 1;
  }

  // A terminal closed or a session ending quits as the player would, saving the world.
  engine::Application::quitOnSignals();
  engine::Log::info("Ashgrove " + engine::Application::version() + " started");
  FrameDriver frames(runtime, *platform, options);
  for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame)
    if (engine::Application::quitRequested() || !frames.step() || failures.endsTheRun()) break;
  if (options.screenshot && !platform->saveScreenshot(*options.screenshot))
    engine::Log::warning("No screenshot could be taken: " + *options.screenshot);

  runtime.notifyQuit();
  int status = 0;
  if (failures.failure()) {
    std::cerr << "ashgrove: " << *failures.failure() << "\n";
    status = 1;
  }
  if (std::string reason = unsavedWorld(); !reason.empty()) {
    if (platform->headless() || !askToSaveAgain(frames)) {
      std::cerr << "ashgrove: the world " << SerializationManager::printableName(SaveData::current()->saveName)
                << " could not be saved: " << unsavedWorld() << "\n";
      status = 1;
    }
  }
  return status;
}
