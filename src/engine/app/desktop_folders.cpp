#include "engine/app/desktop_folders.h"

#include <filesystem>
#include <string>

#include "engine/app/application.h"
#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Renames when it can; across filesystems it copies to a hidden name beside the target first, so the
// target appears whole or not at all, and only then removes the old copy.
bool move(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  fs::rename(from, to, ec);
  if (!ec) return true;
  fs::path partial = to.parent_path() / ("." + to.filename().string() + ".moving");
  fs::remove_all(partial, ec);
  fs::copy(from, partial, fs::copy_options::recursive, ec);
  if (!ec) fs::rename(partial, to, ec);
  if (ec) {
    Log::warning("Could not move " + from.string() + " to " + to.string() + " (" + ec.message() + "); it stays where it is");
    std::error_code ignored;
    fs::remove_all(partial, ignored);
    return false;
  }
  fs::remove_all(from, ec);
  return true;
}

// A folder whose new place exists already moves entry by entry; what is at both places stays at the old one.
void moveOnce(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::exists(from, ec)) return;
  if (fs::is_directory(from, ec) && fs::is_directory(to, ec)) {
    for (const auto& e : fs::directory_iterator(from, ec)) moveOnce(e.path(), to / e.path().filename());
    fs::remove(from, ec);  // only when it emptied
    return;
  }
  if (fs::exists(to, ec)) return;
  if (move(from, to)) Log::info("Moved " + from.string() + " to " + to.string());
}

}  // namespace

void moveToDesktopFolders() {
  if (Application::oneFolder()) return;
  fs::path data = Application::persistentDataPath();
  moveOnce(data / "preferences.json", fs::path(Application::configFolder()) / "preferences.json");
  moveOnce(data / "bindings.json", fs::path(Application::configFolder()) / "bindings.json");
  moveOnce(data / "logs", Application::logFolder());
  moveOnce(data / "cache", Application::cacheFolder());
}

}  // namespace engine
