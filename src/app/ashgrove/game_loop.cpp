#include "app/ashgrove/game_loop.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/ashgrove/frame_driver.h"
#include "app/ashgrove/frame_report.h"
#include "app/ashgrove/register.h"
#include "app/ashgrove/scene_failures.h"
#include "app/ashgrove/unsaved_world_prompt.h"
#include "app/ashgrove/state_report.h"
#include "common/random.h"
#include "engine/app/application.h"
#include "engine/app/files.h"
#include "engine/app/preferences.h"
#include "engine/assets/catalogue.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/mods/mods.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/render_system.h"
#include "engine/sandbox/sandbox.h"
#include "engine/scene/scene_manager.h"
#include "game/persistence/scene/enter_world.h"
#include "game/persistence/serialization_manager.h"

namespace {

// Set to 1 to lift the frame-rate cap and vsync, as --uncapped does.
constexpr const char* uncappedPrefName = "uncappedFrameRate";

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
    scenes.loadScene(SceneFailures::menuSceneIndex);
  }
  return true;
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
  const bool uncapped = options.uncapped || engine::Preferences::getInt(uncappedPrefName) != 0;
  std::unique_ptr<engine::Platform> platform;
  if (options.headless) {
    platform = engine::makeHeadlessPlatform();
  } else {
    std::string why;
    engine::WindowSettings window;
    window.uncapped = uncapped;
    platform = engine::makeSdlPlatform(window, why);
    if (!platform) {
      std::cerr << "ashgrove: the game window cannot open: " << why << "\n"
                   "Play headless with: ashgrove --headless\n";
      return 2;
    }
  }

  engine::Runtime runtime;
  runtime.service<engine::Input>().touchScreen = options.touch;
  if (options.inputScript) {
    try {
      runtime.service<engine::ScriptedInputSource>().setScript(
          engine::InputScript::parse(engine::readFile(*options.inputScript)));
    } catch (const std::exception& e) {
      std::cerr << "ashgrove: the input script " << *options.inputScript << " cannot be used: " << e.what() << "\n";
      return 2;
    }
  }
  auto& scenes = engine::SceneManager::get();
  SceneFailures failures(scenes, platform->headless());
  try {
    registerTypes();
    engine::Mods::load();
    registerScenes(scenes);
    // Zombies walk a mesh baked from each scene's static ground and buildings, kept on disk by its inputs.
    engine::NavMesh::setCacheFolder(engine::Application::persistentDataPath() + "/cache/navmesh");
    scenes.sceneLoaded.add([](const std::string&) { engine::NavMesh::bakeInBackground(); });
    if (!startScene(options, scenes)) return 2;
  } catch (const engine::DataError& e) {
    std::cerr << "ashgrove: the game's content could not be loaded: " << e.what() << "\n";
    engine::Log::error(std::string("Content could not be loaded: ") + e.what());
    return 1;
  }

  // A terminal closed or a session ending quits as the player would, saving the world.
  engine::Application::quitOnSignals();
  engine::Log::info("Ashgrove " + engine::Application::version() + " started");
  engine::Log::info("Content from " + engine::Content::root());
  FrameDriver frames(runtime, *platform, options.frameTime);
  FrameReport frameStats;
  if (options.frameStats || options.report) frames.recordInto(&frameStats);
  const double began = platform->now();
  int played = 0;
  const engine::InputScript& script = runtime.service<engine::ScriptedInputSource>().script();
  for (; options.frames < 0 || played < options.frames; ++played) {
    if (engine::Application::quitRequested() || !frames.step() || failures.endsTheRun()) break;
    for (const std::string& file : script.screenshotsAt(engine::Time::frameCount()))
      if (!platform->saveScreenshot(file)) engine::Log::warning("No screenshot could be taken: " + file);
  }
  if (uncapped && played > 0) {
    double seconds = platform->now() - began;
    engine::Log::info(std::to_string(played) + " frames in " + std::to_string(seconds) + " s: " +
                      std::to_string(static_cast<int>(played / seconds)) + " frames a second");
  }

  if (options.frameStats) {
    const engine::Input& input = runtime.service<engine::Input>();
    std::cout << frameStats.text(input.screenWidth(), input.screenHeight(),
                                 runtime.service<engine::RenderSystem>().settings.qualityLevel)
              << std::endl;
  }
  if (options.report) writeStateReport(*options.report, played, engine::Time::preciseTime(), frameStats);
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
  if (options.screenshot && !platform->saveScreenshot(*options.screenshot))
    engine::Log::warning("No screenshot could be taken: " + *options.screenshot);
  return status;
}
