/*
 * Adds the inventory's behaviours to the engine's global registry, each under the name that data
 * files know it by.
 */
#include "game/inventory/register.h"

#include "engine/core/registry.h"
#include "game/inventory/clothing_manager.h"
#include "game/inventory/craftable_mark.h"
#include "game/inventory/crafting_recipe.h"
#include "game/inventory/crafting_slot_script.h"
#include "game/inventory/crafting_ui.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inv_slot_button.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_navigation.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/inventory_tab_script.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/section_stack.h"
#include "game/player/player_controller.h"

void registerInventoryTypes() {
  auto& registry = engine::Registry::global();
  // Each string spells its class name exactly, lower-case initials included, as in `inventorySlot`
  // and `clothingManager`. A class can be renamed in code while its string stays, but changing the
  // string cuts off data files that still use the old one. A new behaviour of this folder that
  // data files should name needs its own line here.
  registry.add<Inventory>("Inventory");
  registry.add<HandsManager>("HandsManager");
  registry.add<inventorySlot>("inventorySlot");
  registry.add<InvSlotButton>("InvSlotButton");
  registry.add<InventoryUI>("InventoryUI");
  registry.add<InventoryTabScript>("InventoryTabScript");
  registry.add<InventoryNavigation>("InventoryNavigation");
  registry.add<SectionStack>("SectionStack");
  registry.add<clothingManager>("clothingManager");
  registry.add<CraftingRecipe>("CraftingRecipe");
  registry.add<craftingSlotScript>("craftingSlotScript");
  registry.add<craftableMark>("craftableMark");
  registry.add<craftingUI>("craftingUI");
}
