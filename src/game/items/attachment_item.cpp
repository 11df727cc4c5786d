/*
 * Puts an attachment on the firearm the player has equipped, and clears it from the backpack only
 * if the gun accepts it.
 */
#include "game/items/attachment_item.h"

#include "game/inventory/inventory.h"
#include "game/player/player_controller.h"

void AttachmentItem::equip() {
  auto gun = std::dynamic_pointer_cast<FirearmItem>(playerController::instance->equippedItem);
  auto self = std::static_pointer_cast<AttachmentItem>(shared_from_this());
  if (gun && gun->attachAttachment(self)) Inventory::instance->clearItem(self);
}
