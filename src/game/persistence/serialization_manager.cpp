#include "game/persistence/serialization_manager.h"

#include <filesystem>
#include <utility>

#include "engine/app/application.h"
#include "engine/app/files.h"
#include "engine/core/log.h"
#include "game/persistence/save_graph.h"
#include "game/persistence/surrogates.h"

namespace fs = std::filesystem;

namespace {

// Outside the save folder, since the world list takes every file in there for a world.
std::string tempFolder() { return engine::Application::persistentDataPath() + "/tmp"; }

}  // namespace

bool SerializationManager::isValidName(const std::string& name) {
  return name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

std::string SerializationManager::saveFolder() { return engine::Application::persistentDataPath() + "/savegame/"; }

std::string SerializationManager::savePath(const std::string& name) { return saveFolder() + name + ".save"; }

engine::nrbf::BinaryFormatter SerializationManager::GetBinaryFormatter() {
  engine::nrbf::BinaryFormatter formatter;
  formatter.surrogateSelector.addSurrogate<Vec3>(std::make_shared<Vec3_SS>());
  formatter.surrogateSelector.addSurrogate<Quat>(std::make_shared<Quat_SS>());
  return formatter;
}

bool SerializationManager::save(const std::string& saveName, const SaveData& saveData) {
  if (!isValidName(saveName)) return false;
  engine::nrbf::BinaryFormatter formatter = GetBinaryFormatter();
  std::string bytes = encodeSave(saveData, formatter.surrogateSelector);
  fs::create_directories(saveFolder());
  engine::writeFileAtomically(savePath(saveName), bytes, tempFolder());
  return true;
}

std::shared_ptr<SaveData> SerializationManager::Load(const std::string& name) {
  if (!isValidName(name)) return nullptr;
  std::string path = savePath(name);
  if (!fs::exists(path)) return nullptr;
  engine::nrbf::BinaryFormatter formatter = GetBinaryFormatter();
  std::string bytes = engine::readFile(path);
  try {
    return decodeSave(bytes, formatter.surrogateSelector);
  } catch (const std::exception&) {
    engine::Log::error("Failed to load file");
    return nullptr;
  }
}

bool SerializationManager::Delete(const std::string& name) {
  if (!isValidName(name)) return false;
  std::error_code error;
  fs::remove(savePath(name), error);
  return !error;
}
