/*
 * Using clothing hands this very object, not a copy, to the clothing manager.
 */
#include "game/items/clothing_item.h"

#include "game/inventory/clothing_manager.h"

void ClothingItem::use() {
  clothingManager::instance->equip(std::static_pointer_cast<ClothingItem>(shared_from_this()));
}
