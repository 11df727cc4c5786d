#pragma once
#include <memory>
#include <string>

#include "engine/nrbf/binary_formatter.h"
#include "game/persistence/save_data.h"

// Save files: one per world, at <persistent data folder>/savegame/<name>.save. Names containing "/" or
// "\", and the names "." and "..", are refused by every operation.
class SerializationManager {
 public:
  // Replaces the world's file as a whole (written beside, flushed, renamed over), so a crash or a full
  // disk mid-write leaves the previous file. False for a refused name; throws when writing fails.
  static bool save(const std::string& saveName, const SaveData& saveData);
  // The world read from its file, or null when there is no file (silently) or it cannot be read
  // (logged as "Failed to load file").
  static std::shared_ptr<SaveData> Load(const std::string& name);
  // True when the file is gone afterwards (also when there was none); false when deleting failed.
  static bool Delete(const std::string& name);
  static engine::nrbf::BinaryFormatter GetBinaryFormatter();

  static bool isValidName(const std::string& name);
  static std::string saveFolder();
  static std::string savePath(const std::string& name);
};
