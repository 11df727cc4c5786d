/*
 * Mounts an attachment on the user's equipped firearm; without one, or when the gun refuses the
 * kind, the backpack is left untouched.
 */
#include "game/items/attachment_item.h"

#include "game/inventory/inventory.h"
#include "game/player/player_controller.h"

void AttachmentItem::equip(playerController& user) {
  auto gun = std::dynamic_pointer_cast<FirearmItem>(user.equippedItem);
  auto self = std::static_pointer_cast<AttachmentItem>(shared_from_this());
  if (gun && gun->attachAttachment(self))
    if (auto* backpack = user.get<Inventory>()) backpack->clearItem(self);
}
