/*
 * Registers the four pickup behaviours in the global registry, each under the name of its class.
 */
#include "game/items/pickup_types.h"

#include "engine/core/registry.h"
#include "game/items/drop_loot.h"
#include "game/items/interactable.h"
#include "game/items/item_script.h"
#include "game/items/iteract_generator.h"

void registerPickupTypes() {
  auto& registry = engine::Registry::global();
  registry.add<Interactable>("Interactable");
  registry.add<ItemScript>("ItemScript");
  registry.add<IteractGenerator>("IteractGenerator");
  registry.add<dropLoot>("dropLoot");
}
