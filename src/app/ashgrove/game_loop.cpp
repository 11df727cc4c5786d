/*
 * Starts the game, runs its frames and winds it down, and also bakes the navigation mesh that
 * ships with the content. A run first settles its folders, log and platform, then loads the
 * content and picks a first scene, and hands each frame to a FrameDriver until a quit, a failure
 * or the frame limit. Reports, the save and the last screenshot follow the loop, each able to turn
 * the exit status to 1. The server shares loadGameContent, while the bake sets up its own smaller
 * start.
 */
#include "app/ashgrove/game_loop.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ashgrove/connection_lost.h"
#include "app/ashgrove/frame_driver.h"
#include "app/ashgrove/frame_report.h"
#include "app/ashgrove/register.h"
#include "app/ashgrove/scene_failures.h"
#include "app/ashgrove/unsaved_world_prompt.h"
#include "app/ashgrove/state_report.h"
#include "common/random.h"
#include "engine/app/application.h"
#include "engine/app/crash_report.h"
#include "engine/app/desktop_folders.h"
#include "engine/app/files.h"
#include "engine/app/log_files.h"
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
#include "engine/net/password_key.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/render_system.h"
#include "engine/sandbox/sandbox.h"
#include "engine/scene/scene_manager.h"
#include "game/frontend/display_preferences.h"
#include "game/net/client_connection.h"
#include "game/net/content_hash.h"
#include "game/persistence/scene/enter_world.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/persistence/serialization_manager.h"

namespace {

constexpr int keptLogRuns = 5;

// Set to 1 to lift the frame-rate cap and vsync, as --uncapped does.
constexpr const char* uncappedPrefName = "uncappedFrameRate";

// A variable that is set but empty counts as missing, so DISPLAY= in front of the command is
// treated as no display.
bool displayAvailable() {
  auto set = [](const char* v) { return std::getenv(v) && *std::getenv(v); };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Why the data folder cannot keep the game's files (made when missing), or nothing.
std::string dataFolderProblem() {
  const std::string folder = engine::Application::persistentDataPath();
  std::error_code ec;
  // A folder that is already there is no error for this call, so only a failure to make one is
  // reported.
  std::filesystem::create_directories(folder, ec);
  if (ec) return ec.message();
  if (!std::filesystem::is_directory(folder, ec)) return "it is not a folder";
  // Search permission is asked for too, because without it a folder can be listed but the files in
  // it cannot be opened. The reason comes from errno, which must be read before another call
  // changes it.
  if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0)
    return std::string(std::strerror(errno)) + " (the game must be able to read, write and search it)";
  return {};
}

// The last runs' logs are kept beside this one's, and a crash leaves its report there too; the one a
// crash left last time is pointed out now.
void openLogFile() {
  std::string folder = engine::Application::logFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Comes before the log is opened, since the new log takes the fixed name ashgrove.log and the
  // last run's must be out of the way by then.
  engine::rotateLogFiles(folder, "ashgrove", keptLogRuns);
  if (!engine::Log::openFile(folder + "/ashgrove.log"))
    engine::Log::warning("Cannot write the log file in " + folder);
  engine::CrashReport::install(folder);
  if (auto report = engine::CrashReport::untold(folder)) {
    engine::Log::warning("The last run of Ashgrove crashed; what happened is in " + *report);
    std::cerr << "ashgrove: the last run crashed; what happened is in " << *report << "\n";
  }
}

// Writes killed midway (of the preferences, of a world) leave their temporary files behind.
void removeStaleTemporaryFiles() {
  engine::removeStaleTemporaryFiles(engine::Application::configFolder());
  SerializationManager::removeStaleTemporaryFiles();
}

// The first scene of the run, as the options name it; false (with the reason on stderr) when there is none.
bool startScene(const Options& options, engine::SceneManager& scenes) {
  // The options are tried in this order: world, connect, scene, and the menu when none is given.
  // With both a world and a scene named, the world wins and the scene is not looked at.
  if (options.world) {
    EnterWorldResult entered = enterWorld(*options.world);
    if (!entered) {
      std::cerr << "ashgrove: " << entered.error << "\n";
      return false;
    }
    engine::Log::info((entered.created ? "Created the world " : "Entering the world ") +
                      SerializationManager::printableName(*options.world));
    scenes.loadSceneAsync(gameSceneName);
  } else if (options.connect) {
    // the menu's Join screen shows the session until the server's world is played
    JoinRequest request{*options.connect, *options.playerName, 0, {}};
    try {
      // The hash is made before joining, so content that cannot be read ends the start with a
      // reason and no session is begun.
      request.contentHash = contentHash();
    } catch (const std::runtime_error& e) {
      std::cerr << "ashgrove: the game's content cannot be read: " << e.what() << "\n";
      return false;
    }
    if (options.passwordFile)
      request.password = [file = *options.passwordFile](const engine::net::PasswordSalt& salt, std::string& error) {
        // The key depends on a salt that is known only when this is called, so the request carries
        // a function instead of a key. It holds its own copy of the path and does not rely on the
        // options.
        return engine::net::PasswordKey::fromFile(file, salt, error);
      };
    ClientConnection::get().join(std::move(request));
    scenes.loadScene(SceneFailures::menuSceneIndex);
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

// A run that joined from the command line headless has nobody to choose what follows a session's end: it
// ends with the reason.
std::optional<std::string> endingSession(const Options& options, bool headless) {
  // Gives nothing in a window or for a run that did not join, so both the loop and the exit status
  // can ask it without checking first.
  return options.connect && headless ? ConnectionLost::failure() : std::nullopt;
}

}  // namespace

// data/Scenes/build.json: [{"index", "name", "file", "loadingScreen" (a template, optional)}].
static void registerScenes(engine::SceneManager& scenes) {
  engine::Json list = engine::readContentFile("Scenes/build");
  if (!list.is_object() || !list["scenes"].is_array())
    throw engine::DataError("Scenes/build.json: expected {\"scenes\": [...]}");
  for (const engine::Json& s : list["scenes"]) {
    // An index must be a JSON integer: 3 is accepted, while "3" and 3.0 are refused. The first bad
    // entry throws and ends the start, though the scenes before it are already registered.
    if (!s.is_object() || !s["index"].is_number_integer() || !s["name"].is_string() || !s["file"].is_string())
      throw engine::DataError("Scenes/build.json: each scene needs an index, a name and a file");
    if (s.contains("loadingScreen") && !s["loadingScreen"].is_string())
      throw engine::DataError("Scenes/build.json: a scene's loading screen is the path of a template");
    scenes.registerSceneFile(s["index"].get<int>(), s["name"].get<std::string>(), s["file"].get<std::string>(),
                             s.value("loadingScreen", std::string()));
  }
  // A look at the engine's rendering, UI, input and sound, outside the game.
  scenes.registerScene(100, "sandbox", [] { engine::buildSandbox(); });
}

// Call this once for a scene manager, and before its first scene is asked for: the hook added at
// the end bakes the mesh for scenes loaded from then on, and the cache folder has to be set by
// that time.
void loadGameContent(engine::SceneManager& scenes) {
  registerTypes();
  engine::Mods::load();
  registerScenes(scenes);
  // Zombies walk a mesh baked from each scene's static ground and buildings, kept on disk by its inputs.
  engine::NavMesh::setCacheFolder(engine::Application::cacheFolder() + "/navmesh");
  scenes.sceneLoaded.add([](const std::string&) { engine::NavMesh::bakeInBackground(); });
}

// Returns 2 when the run cannot start as asked (no display, an unusable folder, a bad script or
// scene), 1 when the content fails to load or the run ends with a failure, an unsaved world or an
// unwritten file, and 0 otherwise.
int runGame(const Options& options) {
  // Has to come first, since the folder check below already asks for this path.
  if (options.dataDir) engine::Application::setPersistentDataPath(*options.dataDir);
  if (!options.headless && !displayAvailable()) {
    std::cerr << "ashgrove: no display was found, so the game window cannot open.\n"
                 "Run it on a desktop session, or play headless with: ashgrove --headless\n";
    return 2;
  }

  // Checked before the log is opened, so the reason goes to stderr only.
  if (std::string problem = dataFolderProblem(); !problem.empty()) {
    std::cerr << "ashgrove: the data folder " << engine::Application::persistentDataPath() << " cannot be used: " << problem
              << "\nChoose another with --data-dir DIR\n";
    return 2;
  }
  engine::moveToDesktopFolders();
  openLogFile();
  removeStaleTemporaryFiles();
  // Seeded before any scene is built, so that what is drawn while building it follows from the
  // seed too.
  if (options.seed) Random::seed(*options.seed);
  // Either one is enough: the flag lifts the cap for this run, and a preference other than 0 does
  // so for each run.
  const bool uncapped = options.uncapped || engine::Preferences::getInt(uncappedPrefName) != 0;
  std::unique_ptr<engine::Platform> platform;
  if (options.headless) {
    platform = engine::makeHeadlessPlatform();
  } else {
    std::string why;
    engine::WindowSettings window;
    window.uncapped = uncapped;
    window.keepFrames = options.screenshot || options.inputScript;  // a script may take screenshots
    platform = engine::makeSdlPlatform(window, why);
    if (!platform) {
      std::cerr << "ashgrove: the game window cannot open: " << why << "\n"
                   "Play headless with: ashgrove --headless\n";
      return 2;
    }
  }

  // Declared after the platform and so destroyed before it; the frame driver, declared later
  // still, goes before both of the objects it refers to.
  engine::Runtime runtime;
  runtime.service<engine::Input>().touchScreen = options.touch;
  displayPreferences::apply(runtime);
  if (options.inputScript) {
    try {
      // The script is read and parsed before the content is loaded, so a mistake in it ends the
      // run early. Reading and parsing share one handler, and a missing file is reported like a
      // malformed one.
      runtime.service<engine::ScriptedInputSource>().setScript(
          engine::InputScript::parse(engine::readFile(*options.inputScript)));
    } catch (const std::exception& e) {
      std::cerr << "ashgrove: the input script " << *options.inputScript << " cannot be used: " << e.what() << "\n";
      return 2;
    }
  }
  auto& scenes = engine::Runtime::current().service<engine::SceneManager>();
  SceneFailures failures(scenes, platform->headless());
  try {
    loadGameContent(scenes);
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
  // Has to be set before the loop, as frames are recorded only from this call on; without either
  // option the driver measures nothing for the report.
  if (options.frameStats || options.report) frames.recordInto(&frameStats);
  const double began = platform->now();
  int played = 0;
  const engine::InputScript& script = runtime.service<engine::ScriptedInputSource>().script();
  // What the run was asked to write and could not; each ends it with status 1.
  std::vector<std::string> unwritten;
  // Failures are collected instead of ending the run, so one missed picture costs neither the
  // later ones nor the save.
  auto screenshot = [&](const std::string& file) {
    if (!platform->saveScreenshot(file)) unwritten.push_back("no screenshot could be taken: " + file);
  };
  ConnectionLost connectionLost;
  // A negative limit means no limit. With a limit of 3 the loop ends with `played` at 3, and a
  // frame that breaks out is not counted, as the increment is skipped.
  for (; options.frames < 0 || played < options.frames; ++played) {
    // The order matters: a quit already asked for stops before another frame is run, while
    // failures and a lost session are looked at after it, so what went wrong in this frame ends
    // the run at once.
    if (engine::Application::quitRequested() || !frames.step() || failures.endsTheRun() ||
        endingSession(options, platform->headless()))
      break;
    connectionLost.update();
    for (const std::string& file : script.screenshotsAt(engine::Time::frameCount())) screenshot(file);
  }
  // With no frame played there is nothing to average. Otherwise 600 frames in 4 s are logged as
  // 150 frames a second, with the fraction cut off.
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
  if (options.report) {
    // Written before the save, so it describes the game as the loop left it. An empty answer means
    // success; a reason joins the list and the run goes on to save.
    if (std::string why = writeStateReport(*options.report, played, engine::Time::preciseTime(), frameStats, frames.loading()); !why.empty())
      unwritten.push_back("the report could not be written: " + why);
  }
  int status = 0;
  if (failures.failure()) {
    std::cerr << "ashgrove: " << *failures.failure() << "\n";
    status = 1;
  }
  if (std::optional<std::string> ended = endingSession(options, platform->headless())) {
    std::cerr << "ashgrove: " << *ended << "\n";
    status = 1;
  }
  // Tried even after a failure, so a broken scene or a lost session does not by itself cost the
  // player the world.
  SaveResult saved = SaveLoadManager::saveForQuit();
  // Only a window has somebody to ask. The prompt is given the frame driver because the loop has
  // ended and nothing else would draw it or read its input; its answer replaces the first result.
  if (!saved && !platform->headless()) saved = askToSaveAgain(frames, saved);
  if (!saved) {
    std::cerr << "ashgrove: the world " << SerializationManager::printableName(SaveData::current()->saveName)
              << " could not be saved: " << saved.error << "\n";
    status = 1;
  }
  // Comes before the list is printed, so that a failure here is named with the others.
  if (options.screenshot) screenshot(*options.screenshot);
  for (const std::string& failure : unwritten) std::cerr << "ashgrove: " << failure << "\n";
  // Anything unwritten gives 1, even when the run itself went well and the world was saved.
  return unwritten.empty() ? status : 1;
}

// Bakes the game scene's mesh into the content folder by running the real scene for one frame. The
// result is 0 only when a mesh file is found there afterwards; an exception or a scene without
// ground leaves the 1 it starts with.
int bakeNavMeshCommand(const Options& options) {
  if (options.contentDir) engine::Content::setRoot(*options.contentDir);
  namespace fs = std::filesystem;
  // a new world in a scratch data folder, so that nothing of the player's is read
  fs::path scratch = fs::temp_directory_path() / ("ashgrove-bake-navmesh-" + std::to_string(::getpid()));
  // Set before the world is entered, so that the "Navigation" world is looked for and made in the
  // scratch folder. The process id in its name keeps two bakes running at once apart.
  engine::Application::setPersistentDataPath(scratch.string());
  fs::path folder = fs::path(engine::Content::root()) / engine::NavMesh::shippedFolder;
  engine::Log::setEchoToStderr(false);
  int status = 1;
  try {
    // Lives inside the try block, so the runtime is gone before the scratch folder is removed,
    // whether the bake worked or threw.
    engine::Runtime runtime;
    registerTypes();
    auto& scenes = engine::Runtime::current().service<engine::SceneManager>();
    registerScenes(scenes);
    // Thrown on so that a refused world takes the same way out as the other failures: one message,
    // the cleanup and status 1.
    if (EnterWorldResult entered = enterWorld("Navigation"); !entered) throw engine::DataError(entered.error);
    fs::create_directories(folder);
    // Earlier meshes go first, so that a file found after the bake comes from this one and
    // outdated meshes do not pile up. Files without the prefix are left alone.
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
      if (e.path().filename().string().starts_with("navmesh-")) fs::remove(e.path());
    engine::NavMesh::setCacheFolder(folder.string());
    // the geometry as the game's own hook sees it: the scene just built, before anything starts
    scenes.sceneLoaded.add([](const std::string&) { engine::NavMesh::bake(); });
    // Asked for only after the hook is in place, as the hook does the baking. loadGameContent
    // would not fit here: it also loads the mods, sets the usual cache folder and bakes in the
    // background.
    scenes.loadScene(gameSceneName);
    runtime.frame(1.0f / 60.0f);
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
      if (e.path().filename().string().starts_with("navmesh-")) {
        std::cout << "Wrote " << e.path().string() << "\n";
        status = 0;
      }
    if (status != 0) std::cerr << "ashgrove: the game scene has no walkable ground to bake\n";
  } catch (const std::exception& e) {
    std::cerr << "ashgrove: the navigation mesh could not be baked: " << e.what() << "\n";
  }
  std::error_code ec;
  // With the error code this does not throw, so a scratch folder that cannot be removed leaves the
  // status of the bake as it is.
  fs::remove_all(scratch, ec);
  return status;
}
