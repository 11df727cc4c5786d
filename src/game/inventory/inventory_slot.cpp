/*
 * Draws one item into a cell's widgets, empties the cell again, and carries out what the player
 * picks from its action menu. spawnActions chooses the entries by the kind of cell, and addAction
 * turns each into a button that calls back into this same cell. An action reads the cell's `item`
 * at the moment of the click, not when the menu was built. The backpack, the hands and the
 * inventory screen must exist before a move or a menu is asked for, as their instances are used
 * without a test there.
 */
#include "game/inventory/inventory_slot.h"

#include "engine/core/runtime.h"
#include "game/inventory/clothing_manager.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/inv_slot_button.h"
#include "game/inventory/item_description.h"
#include "game/items/clothing_item.h"
#include "game/player/player_controller.h"

void inventorySlot::AddItem(std::shared_ptr<Item> newItem) {
  item = std::move(newItem);
  if (icon) {
    icon->sprite = item ? item->icon : nullptr;
    icon->setEnabled(true);
  }
  if (removeButton) removeButton->interactable = true;
  if (thisBtn) thisBtn->setEnabled(true);
  // ammoText is empty for an item without rounds, and its counter is then hidden instead of left
  // blank.
  if (Count) {
    Count->text = item ? ammoText(*item) : "";
    Count->setEnabled(!Count->text.empty());
  }
  if (Title) {
    Title->text = item ? item->title : "";
    Title->setEnabled(true);
  }
}

void inventorySlot::ClearSlot() {
  item = nullptr;
  if (icon) {
    icon->sprite = nullptr;
    icon->setEnabled(false);
  }
  if (removeButton) removeButton->interactable = false;
  if (Count) Count->setEnabled(false);
  if (Title) Title->setEnabled(false);
  if (thisBtn) thisBtn->setEnabled(false);
}

void inventorySlot::start() {
  if (removeButton) removeButton->onClick.add(lifetime(), [this] { OnRemoveButton(); });
}

void inventorySlot::OnRemoveButton() {
  // The copy keeps hold of the item, since clearSlot may empty this cell before DropItem needs it.
  std::shared_ptr<Item> dropped = item;
  // A hotbar item is not in the backpack: its slot lets go of it, or it would be both there and on the ground.
  if (hotBarSlot && HandsManager::instance) HandsManager::instance->clearSlot(*this);
  Inventory::instance->DropItem(dropped);
}

// A cell is on the screen of the player who taps it: the local one.
void inventorySlot::UseItem() {
  playerController* player = playerController::instance.get();
  if (!player) return;
  if (item) item->equip(*player);
  else player->UnequipItem();
}

void inventorySlot::emptyHands() {
  if (playerController::instance) playerController::instance->UnequipItem();
}

void inventorySlot::moveItem() {
  // Only an item the backpack took leaves the slot (it refuses when full or when the add fails).
  if (Inventory::instance->addItem(item)) HandsManager::instance->clearSlot(*this);
}

// The backpack gives the item up only once the hotbar has taken it, so a refusal leaves it where
// it was.
void inventorySlot::moveToHotbar() {
  if (HandsManager::instance->moveToHotbar(item)) Inventory::instance->clearItem(item);
}

void inventorySlot::dequipCloth() {
  // The cast gives null for an empty cell or an item that is not clothing, and then nothing
  // happens.
  if (auto clothing = std::dynamic_pointer_cast<ClothingItem>(item))
    clothingManager::instance->dequipClothing(clothing->type);
}

// The hotbar flag is tested first, then the clothing flag; what is left is a backpack cell. There
// an equippable item that fits the hotbar gets EQUIP, MOVE TO HOTBAR, DROP and CLOSE, while one
// marked notEquippable gets DROP and CLOSE.
void inventorySlot::spawnActions() {
  engine::Object& menu = InventoryUI::instance->spawnActionsMenu(object());
  if (hotBarSlot) {
    addAction(menu, "EQUIP", &inventorySlot::UseItem);
    addAction(menu, "MOVE", &inventorySlot::moveItem);
  } else if (clothingSlot) {
    addAction(menu, "CLOSE", nullptr);
    addAction(menu, "UNEQUIP", &inventorySlot::dequipCloth);
  } else if (item && !item->notEquippable) {
    addAction(menu, "EQUIP", &inventorySlot::UseItem);
    if (isHotbarItem(*item)) addAction(menu, "MOVE TO HOTBAR", &inventorySlot::moveToHotbar);
    addAction(menu, "DROP", &inventorySlot::OnRemoveButton);
    addAction(menu, "CLOSE", nullptr);
  } else {
    addAction(menu, "DROP", &inventorySlot::OnRemoveButton);
    addAction(menu, "CLOSE", nullptr);
  }
}

void inventorySlot::addAction(engine::Object& menu, const std::string& label, void (inventorySlot::*action)()) {
  engine::Object* button = engine::instantiate(*InventoryUI::instance->itemButtonTemplate, &menu);
  if (auto* text = button->getInChildren<engine::ui::Text>()) text->text = label;
  // The handler holds a Ref and tests it again after the action, in case the action did away with
  // the cell. A null action, as for CLOSE, goes straight to disableAction.
  engine::Ref<inventorySlot> self = this;
  button->get<engine::ui::Button>()->onClick.add([self, action] {
    if (!self) return;
    if (action) (self.get()->*action)();
    if (self && self->thisBtnScript) self->thisBtnScript->disableAction();
  });
}
