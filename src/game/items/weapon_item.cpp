/*
 * Sends a weapon's use to the player's attack, makes tool copies that cannot chop, and spawns lit
 * tools with their lights off.
 */
#include "game/items/weapon_item.h"

#include "game/player/player_controller.h"

void WeaponItem::use(playerController& user) { user.attack(); }

std::shared_ptr<Item> WeaponItem::copyWithoutChop() {
  auto copy = std::static_pointer_cast<WeaponItem>(Item::copyItem());
  // Changes the copy alone; the source keeps its own setting.
  copy->canChop = false;
  return copy;
}

engine::Object* FunctionalWeaponItem::generateInteract(Vec3 position) {
  engine::Object* spawned = placePickup(position);
  for (engine::Object* child : spawned->children())
    if (child->compareTag("Light")) child->setActive(false);
  return spawned;
}
