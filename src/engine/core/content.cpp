/*
 * Holds the process-wide content folder, chosen on first use unless setRoot has already set it.
 */
#include "engine/core/content.h"

#include <cstdlib>
#include <optional>

#include "engine/core/project_settings.h"

#ifndef ASHGROVE_CONTENT_DIR
#define ASHGROVE_CONTENT_DIR "data"
#endif

namespace engine {
namespace {

std::optional<std::string>& folder() {
  static std::optional<std::string> f;
  return f;
}

}  // namespace

const std::string& Content::root() {
  if (!folder()) {
    const char* env = std::getenv("ASHGROVE_CONTENT_DIR");
    // An environment variable that is set but empty counts as unset.
    folder() = env && *env ? std::string(env) : std::string(ASHGROVE_CONTENT_DIR);
  }
  return *folder();
}

// Trailing slashes go because fileOf adds its own; a lone "/" is kept.
void Content::setRoot(std::string f) {
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  folder() = std::move(f);
  ProjectSettings::reload();  // the settings are those of the content folder
}

}  // namespace engine
