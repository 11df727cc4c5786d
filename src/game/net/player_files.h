#pragma once
#include <memory>
#include <string>

#include "game/persistence/save_data.h"

// The record of each player who played a world served to clients, one file per player name in a folder
// beside the world's: savegame/<world>.players/<player>.player. Each is a save graph rooted in SaveData
// with only the player's part filled (position, rotation, the four stats, backpack, hotbar, hand and
// clothing, and the claimed bed as its one structure), so the world's own file keeps its layout.
class PlayerFiles {
 public:
  static std::string folder(const std::string& world);
  // The player's name as a file name: "%", "/" and "\" and a leading "." written as %XX, so that no name
  // leads out of the folder or hides there, and two names never share a file.
  static std::string fileName(const std::string& player);
  static std::string path(const std::string& world, const std::string& player);

  // The player's record, or a new one (never placed, full stats) when the player has no file yet. Throws
  // with the reason when the file is there but cannot be read.
  static std::shared_ptr<SaveData> load(const std::string& world, const std::string& player);
  // Writes the player's part of `record` as the world's save is written (beside, flushed, renamed
  // over); throws with the reason when writing fails.
  static void save(const std::string& world, const std::string& player, const SaveData& record);
  // A file that cannot be read is moved aside, so the new record written in its place does not destroy
  // it; returns where it went.
  static std::string setAside(const std::string& world, const std::string& player);

  // The player's part of a record, in a record of its own.
  static SaveData playerPart(const SaveData& record);
};
