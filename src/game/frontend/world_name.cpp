/*
 * Picks the player's message for a proposed world name, testing blankness, then length, then
 * validity.
 */
#include "game/frontend/world_name.h"

#include <algorithm>

#include "game/frontend/saves_menu_manager.h"
#include "game/persistence/serialization_manager.h"

std::string newWorldNameMessage(const std::string& name) {
  // all_of is true for an empty range, so an empty name counts as blank.
  bool blank = std::all_of(name.begin(), name.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  });
  if (blank) return SavesMenuManager::noNameMessage;
  // size() counts bytes, so accented letters in UTF-8 use more than one.
  if (name.size() > SerializationManager::maxNameBytes)
    return "That name is too long: a world name may have at most " + std::to_string(SerializationManager::maxNameBytes) +
           " bytes.";
  if (!SerializationManager::isValidName(name)) return SavesMenuManager::noNameMessage;
  return {};
}
