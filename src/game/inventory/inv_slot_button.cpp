/*
 * A click opens the cell's action menu and shows its item's description; closing goes through
 * InventoryUI, which keeps hold of the open menu.
 */
#include "game/inventory/inv_slot_button.h"

#include "game/inventory/inventory_slot.h"
#include "game/inventory/inventory_ui.h"

void InvSlotButton::start() {
  if (thisBtn) thisBtn->onClick.add(lifetime(), [this] { enableActions(); });
}

void InvSlotButton::enableActions() {
  if (!thisSlot) return;
  thisSlot->spawnActions();
  if (InventoryUI::instance) InventoryUI::instance->showDescription(thisSlot->item);
}

void InvSlotButton::disableAction() {
  if (InventoryUI::instance) InventoryUI::instance->destroyActionsMenu();
}
