/*
 * Maps content paths to files on disk. One shared `Folders` holds the base folder, picked when
 * first needed unless `setRoot` named one, and the overlays laid over it; `layers` and `resolve`
 * read both.
 */
#include "engine/core/content.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/project_settings.h"
#include "engine/core/registry.h"

#ifndef ASHGROVE_CONTENT_DIR
#define ASHGROVE_CONTENT_DIR "data"
#endif
#ifndef ASHGROVE_CONTENT_FROM_BIN
#define ASHGROVE_CONTENT_FROM_BIN "../share/ashgrove"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Folders {
  std::optional<std::string> base;
  std::vector<std::string> overlays;
};

Folders& folders() {
  static Folders f;
  return f;
}

// Drops repeated slashes too, but keeps a lone "/", which is the root folder.
std::string withoutTrailingSlash(std::string f) {
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return f;
}

// share/ashgrove beside the executable's bin/, where an install puts the content.
std::optional<std::string> besideExecutable() {
  // /proc/self/exe is Linux's link to the running program; where it cannot be read, the caller
  // falls back to the configured folder.
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  fs::path share = (exe.parent_path() / ASHGROVE_CONTENT_FROM_BIN).lexically_normal();
  // The settings file marks a real content folder, so an unrelated or empty directory is passed
  // over.
  if (!fs::is_regular_file(share / "ProjectSettings.json", ec)) return std::nullopt;
  return withoutTrailingSlash(share.string());
}

}  // namespace

const std::string& Content::root() {
  if (!folders().base) {
    const char* env = std::getenv("ASHGROVE_CONTENT_DIR");
    // A variable that is set but empty counts as unset.
    if (env && *env) folders().base = withoutTrailingSlash(env);
    else folders().base = besideExecutable().value_or(ASHGROVE_CONTENT_DIR);
  }
  return *folders().base;
}

void Content::setRoot(std::string f) {
  folders().base = withoutTrailingSlash(std::move(f));
  folders().overlays.clear();
  ProjectSettings::reload();  // the settings are those of the content folder
}

void Content::setOverlays(std::vector<std::string> overlays) {
  for (std::string& o : overlays) o = withoutTrailingSlash(std::move(o));
  folders().overlays = std::move(overlays);
}

std::vector<std::string> Content::layers() {
  std::vector<std::string> out{root()};
  out.insert(out.end(), folders().overlays.begin(), folders().overlays.end());
  return out;
}

std::string Content::resolve(const std::string& relativePath) {
  fs::path p(relativePath);
  if (p.is_absolute()) throw DataError(relativePath + ": content paths are relative to the content folder");
  // Whole parts are compared: "a/../b" is refused, "a..b" is fine.
  for (const fs::path& part : p)
    if (part == "..") throw DataError(relativePath + ": a content path cannot lead out of its folder with \"..\"");
  const auto& overlays = folders().overlays;
  std::error_code ec;
  // Walks backwards so the later overlay wins. With `ec`, a folder that cannot be examined counts
  // as lacking the file instead of throwing.
  for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
    if (fs::path f = fs::path(*it) / p; fs::exists(f, ec)) return f.string();
  return root() + "/" + relativePath;
}

}  // namespace engine
