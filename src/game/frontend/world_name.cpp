/*
 * Checks a name typed for a new world and picks the message the player sees; blank names are
 * sorted out before the save system's own rules are asked.
 */
#include "game/frontend/world_name.h"

#include <algorithm>

#include "game/frontend/saves_menu_manager.h"
#include "game/persistence/serialization_manager.h"

namespace {

bool blank(const std::string& name) {
  return std::all_of(name.begin(), name.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  });
}

}  // namespace

std::string newWorldNameProblem(const std::string& name) {
  if (blank(name)) return "it may not be empty or only blanks";
  return SerializationManager::nameProblem(name);
}

std::string newWorldNameMessage(const std::string& name) {
  if (newWorldNameProblem(name).empty()) return {};
  // size() counts bytes, so an "é" in UTF-8 uses two. A blank name gets the other message however
  // long it is.
  if (!blank(name) && name.size() > SerializationManager::maxNameBytes)
    return "That name is too long: a world name may have at most " + std::to_string(SerializationManager::maxNameBytes) +
           " bytes.";
  return SavesMenuManager::noNameMessage;
}
