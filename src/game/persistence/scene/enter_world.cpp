#include "game/persistence/scene/enter_world.h"

#include <memory>

#include "game/frontend/world_name.h"
#include "game/persistence/save_data.h"
#include "game/persistence/serialization_manager.h"

EnterWorldResult enterWorld(const std::string& name) {
  std::string shown = SerializationManager::printableName(name);
  if (std::string problem = newWorldNameProblem(name); !problem.empty())
    return {shown + " cannot be a world name: " + problem};
  // Whatever is at the world's path (a damaged file, a folder, a link to nothing) is never replaced.
  if (SerializationManager::hasFile(name)) {
    auto loaded = SerializationManager::Load(name);
    if (!loaded)
      return {"the save file of the world " + shown + " in " + SerializationManager::saveFolder() +
              " cannot be read; it was left as it is"};
    loaded->saveName = name;
    SaveData::setCurrent(loaded);
    return {};
  }
  auto world = std::make_shared<SaveData>();
  world->saveName = name;
  try {
    SerializationManager::save(name, *world);
  } catch (const std::exception& e) {
    return {"the new world " + shown + " cannot be saved: " + SerializationManager::printable(e.what())};
  }
  SaveData::setCurrent(world);
  return {{}, true};
}
