#pragma once
#include <string>

// The game scene as the build lists it; the world list loads it once a world is chosen.
inline constexpr const char* gameSceneName = "Game";

// What entering a world may do: `--world` opens the world or makes it; the world list opens the
// worlds it lists and makes only new ones.
enum class WorldEntry { openOrCreate, open, create };

// Why a world could not be entered (with the reason in words), or that it was.
struct EnterWorldResult {
  enum class Refusal { none, badName, nameTaken, inUse, unreadable, unsaved };
  Refusal refusal = Refusal::none;
  std::string error;
  bool created = false;
  explicit operator bool() const { return refusal == Refusal::none; }
};

// Makes the world of this name the current record: read from its save file, or, when it has none,
// a new record of that name that is saved at once. A file that exists but cannot be read is left
// untouched and reported, so a damaged world is never replaced by an empty one. The world is held
// against other games (WorldLock); one that another game plays is refused.
EnterWorldResult enterWorld(const std::string& name, WorldEntry entry = WorldEntry::openOrCreate);
