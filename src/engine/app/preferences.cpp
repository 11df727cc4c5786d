/*
 * Keeps one process-wide JSON object of settings in memory, read on first access and again when
 * the file's path changes or reload drops it. Getters look a key up there and return the fallback
 * when the entry is missing, of another kind or out of range. Setters change the object only when
 * the value differs, then write the whole file. The revision goes up before the write, so it
 * counts a change even when saving fails and is only logged.
 */
#include "engine/app/preferences.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/app/application.h"
#include "engine/app/files.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {
namespace {

struct Store {
  std::optional<Json> values;
  std::string path;
  unsigned revision = 0;
  bool damaged = false;
};

Store& store() {
  static Store s;
  return s;
}

// What a damaged file held stays on disk until the player changes a setting; then it is kept as ".bad".
void keepDamaged(Store& s) {
  if (!s.damaged) return;
  // Cleared so that only the first save after a damaged read makes the copy; the next one would
  // replace the kept file with the new contents.
  s.damaged = false;
  std::error_code ec;
  std::filesystem::copy_file(s.path, s.path + ".bad", std::filesystem::copy_options::overwrite_existing, ec);
}

Json& values() {
  Store& s = store();
  std::string path = Preferences::filePath();
  // The path is compared too, so a changed config folder leads to a fresh read without a call to
  // reload.
  if (s.values && s.path == path) return *s.values;
  s.path = path;
  s.values = Json::object();
  s.damaged = false;
  std::error_code unseen;
  if (!std::filesystem::exists(path, unseen)) {
    // A file that is simply absent leaves `unseen` clear and gets the defaults without a warning.
    if (unseen) Log::warning("Preferences file " + path + " cannot be looked at (" + unseen.message() + "); the defaults are used");
    return *s.values;
  }
  try {
    Json j = parseData(readFile(path), path);
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.value().is_string() || it.value().is_number()) {
        (*s.values)[it.key()] = it.value();
        continue;
      }
      Log::warning(path + ": preference '" + it.key() + "': " + it.value().dump() +
                   " is neither text nor a number; the default is used");
      // Only this entry is dropped and the loop goes on; the flag makes the next save keep a copy
      // of the file first.
      s.damaged = true;
    }
  } catch (const std::exception& e) {
    Log::warning("Preferences file " + path + " is unreadable (" + e.what() +
                 "); the defaults are used, and it is kept as " + path + ".bad once a setting changes");
    s.damaged = true;
  }
  return *s.values;
}

void persist() {
  ++store().revision;
  // Has to come before the write, which replaces the damaged file.
  keepDamaged(store());
  std::string folder = Application::configFolder();
  try {
    std::error_code ignored;  // the write below says what is wrong with the folder
    std::filesystem::create_directories(folder, ignored);
    writeFileAtomically(Preferences::filePath(), values().dump(2));
  } catch (const std::exception& e) {
    Log::error(std::string("Preferences could not be saved: ") + e.what());
  }
}

// Setting what is stored already writes nothing: showing a screen of settings leaves the file alone.
void store(const std::string& key, const Json& value) {
  Json& v = values();
  // Json compares numbers by value across kinds, so setting 1 over a stored 1.0 counts as no
  // change.
  if (auto it = v.find(key); it != v.end() && *it == value) return;
  v[key] = value;
  persist();
}

bool number(const std::string& key, double& value) {
  const Json& v = values();
  auto it = v.find(key);
  if (it == v.end() || !it->is_number()) return false;
  value = it->get<double>();
  return true;
}

template <class T>
T outOfRange(const std::string& key, const char* what, T fallback) {
  // Reached only after number() found the key, as operator[] would insert a null for a missing
  // one.
  Log::error(Preferences::filePath() + ": preference '" + key + "': " + values()[key].dump() + " is out of range for " +
             what + "; the default is used");
  return fallback;
}

}  // namespace

std::string Preferences::filePath() { return Application::configFolder() + "/preferences.json"; }

void Preferences::reload() { store().values.reset(); }

unsigned Preferences::revision() { return store().revision; }

std::string Preferences::getString(const std::string& key, const std::string& fallback) {
  const Json& v = values();
  auto it = v.find(key);
  return it != v.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Preferences::getInt(const std::string& key, int fallback) {
  double d = 0;
  if (!number(key, d)) return fallback;
  // The limits lie one beyond int's because the cast drops the fraction: 2147483647.5 passes and
  // becomes 2147483647, while 2147483648 is refused. Written as a negation, the test refuses NaN
  // as well.
  if (!(d > std::numeric_limits<int>::min() - 1.0 && d < std::numeric_limits<int>::max() + 1.0))
    return outOfRange(key, "a whole number", fallback);
  return static_cast<int>(d);
}

float Preferences::getFloat(const std::string& key, float fallback) {
  double d = 0;
  if (!number(key, d)) return fallback;
  // Compared as a double, before the cast, because converting a value beyond float's range, such
  // as 1e39, is undefined.
  if (!(std::abs(d) <= std::numeric_limits<float>::max())) return outOfRange(key, "a float", fallback);
  return static_cast<float>(d);
}

void Preferences::setString(const std::string& key, const std::string& value) { store(key, value); }
void Preferences::setInt(const std::string& key, int value) { store(key, value); }
void Preferences::setFloat(const std::string& key, float value) { store(key, value); }

bool Preferences::hasKey(const std::string& key) { return values().contains(key); }

void Preferences::deleteKey(const std::string& key) {
  values().erase(key);
  persist();
}

}  // namespace engine
