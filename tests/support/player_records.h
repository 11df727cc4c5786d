#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "common/vec.h"
#include "engine/app/application.h"
#include "game/net/player_files.h"

namespace testing_support {

// The co-op players of `world` in the data folder `dataDir`, each last seen at its place (the rest of its
// file, or of a new player's record, kept), as a server started there will find them.
inline void placePlayers(const std::string& dataDir, const std::string& world,
                         std::initializer_list<std::pair<const char*, Vec3>> players) {
  engine::Application::setPersistentDataPath(dataDir);
  for (const auto& [name, at] : players) {
    std::shared_ptr<SaveData> record = PlayerFiles::load(world, name);
    record->playerPosition = at;
    PlayerFiles::save(world, name, *record);
  }
}

}  // namespace testing_support
