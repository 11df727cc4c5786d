/*
 * Passes the clothing's shared pointer to the user's clothingManager; for a user without one
 * nothing happens.
 */
#include "game/items/clothing_item.h"

#include "game/inventory/clothing_manager.h"
#include "game/player/player_controller.h"

void ClothingItem::use(playerController& user) {
  if (auto* wardrobe = user.get<clothingManager>()) wardrobe->equip(std::static_pointer_cast<ClothingItem>(shared_from_this()));
}
