/*
 * Registers the pickup, generator and loot behaviours in the global registry, under names equal to
 * their class names.
 */
#include "game/items/pickups/register.h"

#include "engine/core/registry.h"
#include "game/items/pickups/drop_loot.h"
#include "game/items/pickups/interactable.h"
#include "game/items/pickups/item_script.h"
#include "game/items/pickups/iteract_generator.h"

void registerPickupTypes() {
  auto& registry = engine::Registry::global();
  registry.add<Interactable>("Interactable");
  registry.add<ItemScript>("ItemScript");
  registry.add<IteractGenerator>("IteractGenerator");
  registry.add<dropLoot>("dropLoot");
}
