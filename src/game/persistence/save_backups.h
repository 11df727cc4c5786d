#pragma once
#include <string>

// Every save keeps the previous good file of its world as a hidden backup, in savegame/.backup/ under
// the same name. A world whose file is damaged can be put back to that backup, once the backup itself
// reads as a sound world.
namespace saveBackups {

std::string backupPath(const std::string& name);
bool has(const std::string& name);
// Called by the save writer just before the world's file is replaced: the file there now becomes the
// backup when it reads as a world (a damaged one never replaces a good backup).
void keepPrevious(const std::string& name);
// Puts the backup in place of the world's file (the damaged one is kept in savegame/.backup/damaged/);
// false, with the reason in `why`, when there is no backup or it does not read as a world (the damaged
// file is then left as it is).
bool restore(const std::string& name, std::string& why);

}  // namespace saveBackups
