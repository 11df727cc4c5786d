/*
 * Keeps one backup per world and puts it back on request. Both directions go through the same
 * test, a full trial load, so a file that doesn't load is copied neither into the backup nor out
 * of it. Nothing is held in memory between calls: the files on disk are the only state.
 */
#include "game/persistence/save_backups.h"

#include <filesystem>

#include "engine/app/files.h"
#include "engine/core/log.h"
#include "game/persistence/serialization_manager.h"

namespace saveBackups {
namespace {

namespace fs = std::filesystem;

// Loads the whole world just to see whether it can, then drops it. A null result gives false
// without setting `why`; only an exception fills it.
bool readsAsWorld(const std::string& path, std::string* why = nullptr) {
  try {
    return SerializationManager::loadFile(path) != nullptr;
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    return false;
  }
}

}  // namespace

std::string backupPath(const std::string& name) {
  return SerializationManager::saveFolder() + "/.backup/" + name + ".save";
}

bool has(const std::string& name) {
  std::error_code ec;
  // The name is checked before a path is built from it. With `ec`, a file system error reads as
  // "no backup" instead of throwing.
  return SerializationManager::isValidName(name) && fs::is_regular_file(backupPath(name), ec);
}

void keepPrevious(const std::string& name) {
  std::string current = SerializationManager::savePath(name);
  std::error_code ec;
  // A world's first save has no file yet and ends here.
  if (!fs::is_regular_file(current, ec) || !readsAsWorld(current)) return;
  try {
    fs::create_directories(fs::path(backupPath(name)).parent_path());
    engine::writeFileAtomically(backupPath(name), engine::readFile(current, SerializationManager::maxFileBytes));
  } catch (const std::exception& e) {
    // The save itself goes on: a missing backup costs nothing until the file is damaged.
    engine::Log::warning("No backup of the world " + SerializationManager::printableName(name) +
                         " could be kept: " + SerializationManager::printable(e.what()));
  }
}

bool restore(const std::string& name, std::string& why) {
  if (!has(name)) {
    why = "there is no backup of it";
    return false;
  }
  std::string reason;
  if (!readsAsWorld(backupPath(name), &reason)) {
    why = "its backup cannot be read either (" + SerializationManager::printable(reason) + ")";
    return false;
  }
  try {
    std::string current = SerializationManager::savePath(name);
    // The damaged file goes aside rather than away: someone may yet read something from it.
    fs::path aside = fs::path(SerializationManager::saveFolder()) / ".backup" / "damaged" / (name + ".save");
    fs::create_directories(aside.parent_path());
    // Copied before the world's file is replaced: if this throws, that file is still untouched.
    // Only the latest damaged file per name is kept.
    fs::copy_file(current, aside, fs::copy_options::overwrite_existing);
    // The backup is copied, not moved, so it remains for another restore.
    engine::writeFileAtomically(current, engine::readFile(backupPath(name), SerializationManager::maxFileBytes));
  } catch (const std::exception& e) {
    why = SerializationManager::printable(e.what());
    return false;
  }
  engine::Log::info("The world " + SerializationManager::printableName(name) + " was restored from its last backup");
  return true;
}

}  // namespace saveBackups
