#include "game/frontend/world_name.h"

#include <algorithm>

#include "game/persistence/serialization_manager.h"

bool isUsableWorldName(const std::string& name) {
  bool blank = std::all_of(name.begin(), name.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  });
  return !blank && SerializationManager::isValidName(name);
}
