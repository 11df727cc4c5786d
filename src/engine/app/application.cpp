/*
 * Holds the process-wide settings in one static object: where files go, whether to quit and the
 * target frame rate. The data path and the one-folder flag are settled together, on first use from
 * the environment or earlier by setPersistentDataPath(), and the other folders follow from them.
 * Quitting is only a request that the running code polls and may withdraw.
 */
#include "engine/app/application.h"

#include <csignal>
#include <cstdlib>
#include <optional>

#include "engine/core/log.h"

#ifndef ASHGROVE_VERSION
#define ASHGROVE_VERSION "0.0.0"
#endif

namespace engine {
namespace {

struct AppState {
  std::optional<std::string> dataPath;
  bool oneFolder = false;
  bool quit = false;
  int targetFrameRate = 60;
};

AppState& state() {
  static AppState s;
  return s;
}

// Set from a signal handler, so of the one type such a handler may write.
volatile std::sig_atomic_t quitSignalled = 0;

// A signal can interrupt any code, even an allocation, so the handler does nothing but set the
// flag.
extern "C" void onQuitSignal(int) { quitSignalled = 1; }

std::string env(const char* name) {
  const char* v = std::getenv(name);
  // getenv returns null for an unset variable; callers see unset and empty alike.
  return v ? std::string(v) : std::string();
}

// Leaves a lone "/" as it is, while "/data//" becomes "/data".
std::string withoutTrailingSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

std::string Application::defaultPersistentDataPath() {
  if (auto p = env("ASHGROVE_DATA_DIR"); !p.empty()) return withoutTrailingSlash(p);
  if (auto p = env("XDG_DATA_HOME"); !p.empty()) return withoutTrailingSlash(p) + "/ashgrove";
  if (auto p = env("HOME"); !p.empty()) return withoutTrailingSlash(p) + "/.local/share/ashgrove";
  return "./ashgrove-data";
}

const std::string& Application::persistentDataPath() {
  if (!state().dataPath) {
    state().dataPath = defaultPersistentDataPath();
    // A missing HOME also means one folder, even with XDG_DATA_HOME set, because desktopFolder()
    // falls back on HOME.
    state().oneFolder = !env("ASHGROVE_DATA_DIR").empty() || env("HOME").empty();
  }
  return *state().dataPath;
}

void Application::setPersistentDataPath(std::string path) {
  state().dataPath = withoutTrailingSlash(std::move(path));
  state().oneFolder = true;
}

bool Application::oneFolder() {
  // Called for its side effect: the flag has no meaning until the path is settled.
  persistentDataPath();
  return state().oneFolder;
}

namespace {

// $variable/ashgrove, else ~/fallback/ashgrove; in one folder, `inOne` under the data folder.
std::string desktopFolder(const char* variable, const char* fallback, const char* inOne) {
  if (Application::oneFolder()) return Application::persistentDataPath() + inOne;
  if (auto p = env(variable); !p.empty()) return withoutTrailingSlash(p) + "/ashgrove";
  return withoutTrailingSlash(env("HOME")) + "/" + fallback + "/ashgrove";
}

}  // namespace

std::string Application::configFolder() { return desktopFolder("XDG_CONFIG_HOME", ".config", ""); }
std::string Application::cacheFolder() { return desktopFolder("XDG_CACHE_HOME", ".cache", "/cache"); }
std::string Application::logFolder() { return desktopFolder("XDG_STATE_HOME", ".local/state", "/logs"); }

void Application::quit() { state().quit = true; }
bool Application::quitRequested() { return state().quit || quitSignalled; }
void Application::cancelQuit() {
  // Both flags are cleared, since either one alone keeps quitRequested() true.
  state().quit = false;
  quitSignalled = 0;
}

void Application::quitOnSignals() {
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  // By default these signals end the process at once; handled, they leave it running until the
  // request is noticed.
  for (int signal : {SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int Application::targetFrameRate() { return state().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { state().targetFrameRate = fps; }

const std::string& Application::version() {
  static const std::string v = ASHGROVE_VERSION;
  return v;
}

void Application::openURL(std::string_view url) { Log::info("Open link: " + std::string(url)); }

}  // namespace engine
