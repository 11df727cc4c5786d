#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/nrbf/binary_formatter.h"
#include "game/persistence/save_data.h"

// Save files: one per world, at <persistent data folder>/savegame/<name>.save. Names longer than
// maxNameBytes, "." and "..", and names holding "/" or "\" are refused by every operation.
class SerializationManager {
 public:
  // A file name has at most 255 bytes, and ".save" takes five of them.
  static constexpr std::size_t maxNameBytes = 250;
  // No world comes near this; anything larger is refused before it is read.
  static constexpr std::uintmax_t maxFileBytes = std::uintmax_t{1} << 30;

  // Replaces the world's file as a whole (written beside, flushed, renamed over), so a crash or a full
  // disk mid-write leaves the previous file. A save that is a link is written through to its target.
  // False for a refused name; throws with the reason when writing fails.
  static bool save(const std::string& saveName, const SaveData& saveData);
  // How many saves this run has written (the HUD shows that one is being written).
  static unsigned long savesWritten();
  // The world read from its file, or null when there is nothing at its path (silently) or what is there
  // cannot be read as a world (logged as "Failed to load file", the reason on the next line).
  static std::shared_ptr<SaveData> Load(const std::string& name);
  // True when the file is gone afterwards (also when there was none); false when deleting failed.
  static bool Delete(const std::string& name);
  static engine::nrbf::BinaryFormatter GetBinaryFormatter();

  // The world in the file at `path`; throws with the reason when it is not a readable world. Values no
  // world can hold are read as their defaults, each repair added to `repairs` when given, else logged.
  static std::shared_ptr<SaveData> loadFile(const std::string& path, std::vector<std::string>* repairs = nullptr);
  // Removes the temporary files that killed saves left in the save folder; a save still being
  // written keeps its own. The game calls it when it starts.
  static void removeStaleTemporaryFiles();
  // Anything at the world's path, a link to nothing included.
  static bool hasFile(const std::string& name);

  // What keeps a name from being a world's, in the order it is checked. Every way into a world, the
  // world list and the save files themselves go by this one check.
  enum class NameFault { none, tooLong, dotName, separator, blank };
  static NameFault nameFault(const std::string& name);
  // A name a save file can carry: a world's, or a blank one (a record never named is kept in ".save").
  static bool isValidName(const std::string& name) {
    NameFault fault = nameFault(name);
    return fault == NameFault::none || fault == NameFault::blank;
  }
  static bool isWorldName(const std::string& name) { return nameFault(name) == NameFault::none; }
  // The fault in words ("it may not be empty or only blanks"), or empty when the name may be a world's.
  static std::string nameProblem(const std::string& name);
  // Text that may carry a world name (a name, a path, a reason naming a path) as the terminal and the
  // log may show it: control characters, quotes and backslashes escaped.
  static std::string printable(const std::string& text);
  // The name in quotes, escaped as printable does.
  static std::string printableName(const std::string& name);
  static std::string saveFolder();
  static std::string savePath(const std::string& name);
};
