/*
 * Serves one world to co-op players without a window. What can be refused is settled first, in the
 * order password, content, world and port; only then are signals caught and the game scene loaded.
 * One loop then steps the runtime, the server and its packets at a fixed tick, until a signal or a
 * scene failure ends it. Signal handlers do no more than set flags, so a save runs between ticks,
 * and a last one follows the loop.
 */
#include "app/ashgrove-server/server_loop.h"

#include <csignal>

#include <chrono>
#include <iostream>
#include <thread>

#include "app/ashgrove/game_loop.h"
#include "app/ashgrove/scene_failures.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "game/net/content_hash.h"
#include "game/net/coop_server.h"
#include "game/persistence/scene/enter_world.h"
#include "game/persistence/serialization_manager.h"

namespace {

constexpr float tickSeconds = 1.0f / serverTicksPerSecond;

// A handler may interrupt the program anywhere, so it writes only to this type, which the language
// allows; saving or logging inside a handler could deadlock on a lock the interrupted code holds.
volatile std::sig_atomic_t stopAsked = 0;
volatile std::sig_atomic_t saveAsked = 0;

void onStop(int) { stopAsked = 1; }
void onSave(int) { saveAsked = 1; }

void catchSignals() {
  struct sigaction stop {};
  stop.sa_handler = onStop;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTERM, &stop, nullptr);
  sigaction(SIGINT, &stop, nullptr);
  struct sigaction save {};
  save.sa_handler = onSave;
  sigemptyset(&save.sa_mask);
  sigaction(SIGHUP, &save, nullptr);
}

// An empty result can mean that no password was asked for or that its file could not be used;
// `failed` tells the two apart, and the caller must test it before serving.
std::optional<engine::net::PasswordKey> readPassword(const ServerOptions& options, bool& failed) {
  failed = false;
  if (!options.passwordFile) return std::nullopt;
  std::string error;
  auto key = engine::net::PasswordKey::fromFile(*options.passwordFile, engine::net::PasswordKey::randomSalt(), error);
  if (!key) {
    std::cerr << "ashgrove-server: " << error << "\n";
    failed = true;
  }
  return key;
}

}  // namespace

int runServer(const ServerOptions& options) {
  if (options.dataDir) engine::Application::setPersistentDataPath(*options.dataDir);
  bool passwordFailed = false;
  CoopServerSettings settings;
  settings.world = options.world;
  settings.port = options.port;
  settings.maxPlayers = options.maxPlayers;
  settings.hostName = options.host.value_or("");
  // A server asked for a password never starts without one.
  settings.password = readPassword(options, passwordFailed);
  if (passwordFailed) return 2;
  SerializationManager::removeStaleTemporaryFiles();

  std::unique_ptr<engine::Platform> platform = engine::makeHeadlessPlatform();
  engine::Runtime runtime;
  auto& scenes = runtime.service<engine::SceneManager>();
  SceneFailures failures(scenes, true);
  try {
    loadGameContent(scenes);
  } catch (const engine::DataError& e) {
    std::cerr << "ashgrove-server: the game's content could not be loaded: " << e.what() << "\n";
    return 1;
  }
  EnterWorldResult entered = enterWorld(options.world);
  if (!entered) {
    std::cerr << "ashgrove-server: " << entered.error << "\n";
    return 2;
  }
  settings.contentHash = contentHash();
  // The settings are moved away here, so the content hash has to be in them already, and later
  // lines read the world and port from the options.
  CoopServer server(std::move(settings));
  std::string error;
  if (!server.listen(error)) {
    std::cerr << "ashgrove-server: cannot listen on port " << options.port << ": " << error << "\n";
    return 1;
  }
  catchSignals();
  scenes.loadScene(gameSceneName);
  engine::Log::info("Serving the world " + SerializationManager::printableName(options.world));

  bool sceneTaken = false, listening = false;
  auto next = std::chrono::steady_clock::now();
  while (!stopAsked && !failures.endsTheRun()) {
    platform->pumpEvents(runtime);
    runtime.frame(tickSeconds);
    if (!sceneTaken) {
      server.takeScene();
      sceneTaken = true;
    }
    // Announced once, when the scene is ready, so a script can wait for this line. It prints the
    // server's own port, since with --port 0 the options do not hold the real one.
    if (!listening && server.sceneReady()) {
      listening = true;
      std::cout << "Listening on 0.0.0.0:" << server.port() << std::endl;
    }
    if (listening) server.update(tickSeconds);
    if (saveAsked) {
      // Cleared before the save, so that a SIGHUP arriving while it runs asks for another one
      // rather than being lost.
      saveAsked = 0;
      server.saveAll();
    }
    // The rest of the tick waits for the clients' packets; a tick that ran late still reads them once, or a
    // busy server would never hear its clients.
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(tickSeconds));
    do {
      auto now = std::chrono::steady_clock::now();
      // Whole milliseconds are cut down, not rounded: with 0.4 ms left this is 0, and the loop
      // goes round until the tick's end has passed.
      auto ms = now < next ? std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() : 0;
      if (listening) server.service(static_cast<std::uint32_t>(ms));
      else if (now < next) std::this_thread::sleep_for(next - now);
    } while (listening && std::chrono::steady_clock::now() < next);
    // Ticks are planned from the last planned time, so a short delay is caught up. More than a
    // second behind, the backlog is dropped, or a long stall would be followed by a burst of ticks
    // without a pause.
    if (next < std::chrono::steady_clock::now() - std::chrono::seconds(1)) next = std::chrono::steady_clock::now();
  }
  int status = 0;
  if (failures.failure()) {
    std::cerr << "ashgrove-server: " << *failures.failure() << "\n";
    status = 1;
  }
  if (!server.saveAll()) {
    std::cerr << "ashgrove-server: the world " << SerializationManager::printableName(options.world)
              << " or a player's record could not be saved (see the log)\n";
    status = 1;
  }
  server.shutdown();
  return status;
}
