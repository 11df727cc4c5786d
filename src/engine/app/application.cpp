#include "engine/app/application.h"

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
  bool quit = false;
  int targetFrameRate = 60;
};

AppState& state() {
  static AppState s;
  return s;
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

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
  if (!state().dataPath) state().dataPath = defaultPersistentDataPath();
  return *state().dataPath;
}

void Application::setPersistentDataPath(std::string path) { state().dataPath = withoutTrailingSlash(std::move(path)); }

void Application::quit() { state().quit = true; }
bool Application::quitRequested() { return state().quit; }
void Application::cancelQuit() { state().quit = false; }

int Application::targetFrameRate() { return state().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { state().targetFrameRate = fps; }

const std::string& Application::version() {
  static const std::string v = ASHGROVE_VERSION;
  return v;
}

void Application::openURL(std::string_view url) { Log::info("Open link: " + std::string(url)); }

}  // namespace engine
