/*
 * Stores what belongs to one player of a served world as a save graph of its own, using the same
 * codec and formatter as the other saves. Both load and save cut the record down with playerPart
 * and write the asked name into it, so neither a file's other contents nor its stored name reaches
 * the caller. Nothing is held between calls. When load throws, setAside has to come before the
 * next save, which would otherwise replace the file.
 */
#include "game/net/player_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "engine/app/files.h"
#include "engine/nrbf/reader.h"
#include "game/persistence/save_codec.h"
#include "game/persistence/serialization_manager.h"

namespace fs = std::filesystem;

std::string PlayerFiles::folder(const std::string& world) {
  return SerializationManager::saveFolder() + world + ".players/";
}

std::string PlayerFiles::fileName(const std::string& player) {
  std::string out;
  for (std::size_t i = 0; i < player.size(); ++i) {
    char c = player[i];
    // "a/b" becomes "a%2Fb", and because "%" is escaped too, a player really called "a%2Fb"
    // becomes "a%252Fb" and keeps a file of its own. A dot matters only in first place: ".."
    // becomes "%2E.".
    if (c == '%' || c == '/' || c == '\\' || (i == 0 && c == '.')) {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out + ".player";
}

std::string PlayerFiles::path(const std::string& world, const std::string& player) {
  return folder(world) + fileName(player);
}

std::shared_ptr<SaveData> PlayerFiles::load(const std::string& world, const std::string& player) {
  const std::string file = path(world, player);
  struct stat st {};
  // lstat looks at the entry itself, so a symbolic link whose target is gone still counts as a
  // file and goes on to the read.
  if (::lstat(file.c_str(), &st) != 0) {
    auto fresh = std::make_shared<SaveData>();
    fresh->saveName = player;
    return fresh;
  }
  auto formatter = SerializationManager::GetBinaryFormatter();
  std::string bytes =
      engine::readFile(file, SerializationManager::maxFileBytes, engine::nrbf::checkHeader, engine::nrbf::headerBytes);
  auto loaded = decodeSave(bytes, formatter.surrogateSelector);
  auto record = std::make_shared<SaveData>(playerPart(*loaded));
  record->saveName = player;
  return record;
}

void PlayerFiles::save(const std::string& world, const std::string& player, const SaveData& record) {
  SaveData part = playerPart(record);
  part.saveName = player;
  auto formatter = SerializationManager::GetBinaryFormatter();
  fs::create_directories(folder(world));
  engine::writeFileAtomically(path(world, player), encodeSave(part, formatter.surrogateSelector));
}

std::string PlayerFiles::setAside(const std::string& world, const std::string& player) {
  const std::string from = path(world, player);
  std::string to = from + ".unreadable";
  // Renaming onto an existing file could replace it, so a free name is sought first:
  // ".unreadable", then ".unreadable2", ".unreadable3" and so on.
  for (int n = 2; fs::exists(to); ++n) to = from + ".unreadable" + std::to_string(n);
  fs::rename(from, to);
  return to;
}

// Fields not copied here keep their defaults in SaveData. A new field that belongs to the player
// must be added, or it is lost both on load and on save.
SaveData PlayerFiles::playerPart(const SaveData& record) {
  SaveData part;
  part.playerPosition = record.playerPosition;
  part.playerRotation = record.playerRotation;
  part.health = record.health;
  part.hunger = record.hunger;
  part.thirst = record.thirst;
  part.infection = record.infection;
  part.inventoryItems = record.inventoryItems;
  part.hotbarItems = record.hotbarItems;
  part.equippedItem = record.equippedItem;
  part.equipment = record.equipment;
  part.builtStructures = record.builtStructures;  // the bed it claimed (BedScript::claimIn)
  return part;
}
