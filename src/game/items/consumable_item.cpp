/*
 * Applies the item's value to the stat or stats its type selects, then calls ConsumeItem.
 */
#include "game/items/consumable_item.h"

#include "game/player/player_controller.h"

void ConsumableItem::use(playerController& player) {
  switch (itemType) {
    case type::health: player.heal(value); break;
    case type::food: player.modifyHunger(value); break;
    case type::water: player.modifyThirst(value); break;
    case type::infection: player.modifyInfection(value); break;
    // Combined kinds do not split the value: 20 passes 20 to modifyThirst and 20 to modifyHunger.
    case type::foodNwater:
      player.modifyThirst(value);
      player.modifyHunger(value);
      break;
    case type::healthNinfection:
      player.heal(value);
      player.modifyInfection(value);
      break;
  }
  player.ConsumeItem();
}
