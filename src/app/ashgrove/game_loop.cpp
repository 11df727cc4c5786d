#include "app/ashgrove/game_loop.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/ashgrove/frame_report.h"
#include "app/ashgrove/register.h"
#include "common/random.h"
#include "engine/app/application.h"
#include "engine/platform/platform.h"
#include "engine/app/files.h"
#include "engine/assets/catalogue.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/render_system.h"
#include "engine/sandbox/sandbox.h"
#include "engine/scene/scene_manager.h"
#include "game/persistence/scene/enter_world.h"

namespace {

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

}  // namespace

int runGame(const Options& options) {
  if (options.dataDir) engine::Application::setPersistentDataPath(*options.dataDir);
  if (!options.headless && !displayAvailable()) {
    std::cerr << "ashgrove: no display was found, so the game window cannot open.\n"
                 "Run it on a desktop session, or play headless with: ashgrove --headless\n";
    return 2;
  }

  openLogFile();
  if (options.seed) Random::seed(*options.seed);
  std::unique_ptr<engine::Platform> platform;
  if (options.headless) {
    platform = engine::makeHeadlessPlatform();
  } else {
    std::string why;
    platform = engine::makeSdlPlatform({}, why);
    if (!platform) {
      std::cerr << "ashgrove: the game window cannot open: " << why << "\n"
                   "Play headless with: ashgrove --headless\n";
      return 2;
    }
  }
  float fixedFrame = options.frameTime.value_or(1.0f / 60.0f);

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
  try {
    registerTypes();
    auto& scenes = engine::SceneManager::get();
    registerScenes(scenes);
    // Zombies walk a mesh baked from each scene's static ground and buildings, kept on disk by its inputs.
    engine::NavMesh::setCacheFolder(engine::Application::persistentDataPath() + "/cache/navmesh");
    scenes.sceneLoaded.add([](const std::string&) { engine::NavMesh::bakeInBackground(); });
    if (options.world) {
      EnterWorldResult entered = enterWorld(*options.world);
      if (!entered) {
        std::cerr << "ashgrove: " << entered.error << "\n";
        return 2;
      }
      engine::Log::info((entered.created ? "Created the world \"" : "Entering the world \"") + *options.world + "\"");
      scenes.loadScene(gameSceneName);
    } else if (options.scene) {
      if (!scenes.hasScene(*options.scene)) {
        std::cerr << "ashgrove: there is no scene named \"" << *options.scene << "\"\n";
        return 2;
      }
      scenes.loadScene(*options.scene);
    } else {
      scenes.loadScene(0);
    }
  } catch (const engine::DataError& e) {
    std::cerr << "ashgrove: the game's content could not be loaded: " << e.what() << "\n";
    engine::Log::error(std::string("Content could not be loaded: ") + e.what());
    return 1;
  }

  engine::Log::info("Ashgrove " + engine::Application::version() + " started");
  double last = platform->now();
  FrameReport report;
  for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    auto started = std::chrono::steady_clock::now();
    if (!platform->pumpEvents(runtime) || engine::Application::quitRequested()) break;
    float dt = fixedFrame;
    if (!platform->headless() && !options.frameTime) {
      double now = platform->now();
      dt = static_cast<float>(now - last);
      last = now;
    }
    runtime.frame(dt);
    platform->present();
    if (options.report)
      report.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                 runtime.service<engine::RenderSystem>().stats());
  }
  if (options.report) {
    const engine::Input& input = runtime.service<engine::Input>();
    std::cout << report.text(input.screenWidth(), input.screenHeight(),
                             runtime.service<engine::RenderSystem>().settings.qualityLevel)
              << std::endl;
  }
  if (options.screenshot && !platform->saveScreenshot(*options.screenshot))
    engine::Log::warning("No screenshot could be taken: " + *options.screenshot);
  runtime.notifyQuit();
  return 0;
}
