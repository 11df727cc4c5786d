/*
 * Keeps a file lock on the one world this process plays and tells whether another process holds
 * one. The name and its lock live together in `held`, which take replaces, release empties and
 * inUse consults first.
 */
#include "game/persistence/scene/world_lock.h"

#include <filesystem>
#include <stdexcept>

#include "engine/app/application.h"
#include "engine/app/file_lock.h"
#include "engine/core/log.h"
#include "game/persistence/serialization_manager.h"

namespace {

struct Held {
  std::string name;
  engine::FileLock lock;
};
Held held;

std::string lockFolder() { return engine::Application::persistentDataPath() + "/locks"; }
std::string lockPath(const std::string& name) { return lockFolder() + "/" + name + ".lock"; }

}  // namespace

bool WorldLock::take(const std::string& name) {
  if (held.lock.held() && held.name == name) return true;
  // The old world is let go before the new lock is tried, so a refused take leaves nothing held.
  release();
  try {
    std::error_code ignored;  // a folder that cannot be made fails the lock file just below
    std::filesystem::create_directories(lockFolder(), ignored);
    engine::FileLock lock(lockPath(name));
    if (!lock.held()) return false;
    held = {name, std::move(lock)};
  } catch (const std::runtime_error& e) {
    engine::Log::warning("The world " + SerializationManager::printableName(name) +
                         " is played without a hold against other games: " + SerializationManager::printable(e.what()));
  }
  return true;
}

void WorldLock::release() { held = {}; }

bool WorldLock::inUse(const std::string& name) {
  // This game's own lock is ruled out first, so its world is not reported as played by another.
  if (held.lock.held() && held.name == name) return false;
  return engine::FileLock::heldElsewhere(lockPath(name));
}
