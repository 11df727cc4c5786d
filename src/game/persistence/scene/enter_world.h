#pragma once
#include <string>

// The game scene as the build lists it; the world list loads it once a world is chosen.
inline constexpr const char* gameSceneName = "Game";

// Why a world could not be entered; empty when it was.
struct EnterWorldResult {
  std::string error;
  bool created = false;
  explicit operator bool() const { return error.empty(); }
};

// Makes the world of this name the current record: read from its save file, or, when it has none,
// a new record of that name that is saved at once. A file that exists but cannot be read is left
// untouched and reported, so a damaged world is never replaced by an empty one. The world is held
// against other games (WorldLock); one that another game plays is refused.
EnterWorldResult enterWorld(const std::string& name);
