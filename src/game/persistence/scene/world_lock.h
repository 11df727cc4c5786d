#pragma once
#include <string>

// Two games playing one world would overwrite each other's saves, so the world a game plays is held
// against the others on the same data folder (a lock file per world in "locks/" there) until the game
// leaves it.
class WorldLock {
 public:
  // Holds the world of this name for this game, letting go of the one held before; false when another
  // game plays it. A data folder that cannot hold a lock file holds nothing, and the world is played.
  static bool take(const std::string& name);
  static void release();
  // True when another game plays the world of this name.
  static bool inUse(const std::string& name);
};
