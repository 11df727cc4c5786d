#include "game/persistence/scene/enter_world.h"

#include <filesystem>
#include <memory>

#include "game/persistence/save_data.h"
#include "game/persistence/serialization_manager.h"

EnterWorldResult enterWorld(const std::string& name) {
  if (name.empty() || !SerializationManager::isValidName(name))
    return {"\"" + name + "\" cannot be a world name: it may not be empty, \".\" or \"..\", nor contain \"/\" or \"\\\""};
  std::error_code ec;
  if (std::filesystem::exists(SerializationManager::savePath(name), ec)) {
    auto loaded = SerializationManager::Load(name);
    if (!loaded)
      return {"the save file of the world \"" + name + "\" (" + SerializationManager::savePath(name) +
              ") cannot be read; it was left as it is"};
    loaded->saveName = name;
    SaveData::setCurrent(loaded);
    return {};
  }
  auto world = std::make_shared<SaveData>();
  world->saveName = name;
  try {
    SerializationManager::save(name, *world);
  } catch (const std::exception& e) {
    return {"the new world \"" + name + "\" cannot be saved: " + e.what()};
  }
  SaveData::setCurrent(world);
  return {{}, true};
}
