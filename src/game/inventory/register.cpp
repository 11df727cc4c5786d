#include "game/inventory/register.h"

#include "engine/core/registry.h"
#include "game/inventory/clothing_manager.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inv_slot_button.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/inventory_ui.h"
#include "game/player/player_controller.h"

void registerInventoryTypes() {
  auto& registry = engine::Registry::global();
  registry.add<Inventory>("Inventory");
  registry.add<HandsManager>("HandsManager");
  registry.add<inventorySlot>("inventorySlot");
  registry.add<InvSlotButton>("InvSlotButton");
  registry.add<InventoryUI>("InventoryUI");
  registry.add<clothingManager>("clothingManager");
}
