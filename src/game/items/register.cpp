/*
 * Registers the item classes by name in the global registry, which Item uses both to clone an item
 * and to find the class name for its record.
 */
#include "game/items/register.h"

#include "engine/core/registry.h"
#include "game/items/attachment_item.h"
#include "game/items/build_item.h"
#include "game/items/clothing_item.h"
#include "game/items/consumable_item.h"
#include "game/items/firearm_item.h"
#include "game/items/magazine_item.h"
#include "game/items/weapon_item.h"

void registerItemTypes() {
  auto& registry = engine::Registry::global();
  // These names end up in the `type` of records, so changing one changes what new records store.
  registry.add<Item>("Item");
  registry.add<AttachmentItem>("AttachmentItem");
  registry.add<ClothingItem>("ClothingItem");
  registry.add<BackpackItem>("BackpackItem");
  registry.add<HatItemScript>("HatItemScript");
  registry.add<VestItem>("VestItem");
  registry.add<BuildItem>("BuildItem");
  registry.add<ConsumableItem>("ConsumableItem");
  registry.add<WeaponItem>("WeaponItem");
  registry.add<FunctionalWeaponItem>("FunctionalWeaponItem");
  registry.add<BlowtorchScript>("BlowtorchScript");
  registry.add<FirearmItem>("FirearmItem");
  registry.add<MagazineItem>("MagazineItem");
}
