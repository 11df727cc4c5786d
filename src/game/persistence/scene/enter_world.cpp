/*
 * Turns a world name into the current record, or into a refusal that says why. The name is checked
 * first, then the world's lock is taken, and only then is its file looked at, so the file is read
 * or made while the lock is held. Setting the current record comes last, so a refusal leaves the
 * earlier one in place.
 */
#include "game/persistence/scene/enter_world.h"

#include <memory>
#include <utility>

#include "game/persistence/save_data.h"
#include "game/persistence/scene/world_lock.h"
#include "game/persistence/serialization_manager.h"

EnterWorldResult enterWorld(const std::string& name, WorldEntry entry) {
  using Refusal = EnterWorldResult::Refusal;
  std::string shown = SerializationManager::printableName(name);
  if (std::string problem = SerializationManager::nameProblem(name); !problem.empty())
    return {Refusal::badName, shown + " cannot be a world name: " + problem};
  if (!WorldLock::take(name))
    return {Refusal::inUse, "the world " + shown + " is being played by another game; quit that one first"};
  // Refusals after the lock is taken go through here, so a world that was not entered is released;
  // success keeps the lock.
  auto refuse = [](Refusal refusal, std::string error) {
    WorldLock::release();
    return EnterWorldResult{refusal, std::move(error)};
  };
  // Whatever is at the world's path (a damaged file, a folder, a link to nothing) is never replaced.
  if (SerializationManager::hasFile(name)) {
    if (entry == WorldEntry::create) return refuse(Refusal::nameTaken, "there is a world " + shown + " already");
    auto loaded = SerializationManager::Load(name);
    if (!loaded)
      return refuse(Refusal::unreadable, "the save file of the world " + shown + " in " +
                                             SerializationManager::saveFolder() + " cannot be read; it was left as it is");
    // The file's name is the world's name, whatever the record inside says.
    loaded->saveName = name;
    SaveData::setCurrent(loaded);
    return {};
  }
  if (entry == WorldEntry::open)
    return refuse(Refusal::unreadable, "there is no world " + shown + " in " + SerializationManager::saveFolder());
  auto world = std::make_shared<SaveData>();
  world->saveName = name;
  try {
    // If the write throws, the new record never becomes current.
    SerializationManager::save(name, *world);
  } catch (const std::exception& e) {
    return refuse(Refusal::unsaved, "the new world " + shown + " cannot be saved: " + SerializationManager::printable(e.what()));
  }
  SaveData::setCurrent(world);
  return {Refusal::none, {}, true};
}
