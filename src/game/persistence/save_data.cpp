/*
 * Holds the one world record in play, created on first read, so current() never yields null.
 */
#include "game/persistence/save_data.h"

std::shared_ptr<SaveData> SaveData::_current;

const std::shared_ptr<SaveData>& SaveData::current() {
  if (!_current) _current = std::make_shared<SaveData>();
  return _current;
}

void SaveData::setCurrent(std::shared_ptr<SaveData> value) {
  if (value) _current = std::move(value);
}

// Copies the list, but the records stay shared with the kit.
void SaveData::giveBonusKit(const ItemList& kitItems) { inventoryItems = kitItems; }
