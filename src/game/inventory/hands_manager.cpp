#include "game/inventory/hands_manager.h"

#include "game/building/build_control_script.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/common/scene_instance.h"
#include "game/items/firearm_item.h"
#include "game/items/weapon_item.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/player_controller.h"

engine::Ref<HandsManager> HandsManager::instance;

bool isHotbarItem(const Item& item) {
  return dynamic_cast<const WeaponItem*>(&item) || dynamic_cast<const FirearmItem*>(&item);
}

void HandsManager::awake() { claimInstance(instance, this, SecondInstance::StaysAside, "More than one instance of HandsManager found!"); }

void HandsManager::UpdateUI() {
  for (inventorySlot* slot : {Slot1.get(), Slot2.get()}) {
    if (!slot) continue;
    // Shown afresh, so a cell's round count follows the gun's shots and reloads.
    if (!slot->item) slot->ClearSlot();
    else slot->AddItem(slot->item);
  }
}

bool HandsManager::Pickup(std::shared_ptr<Item> item) {
  if (pickUpToHotbar(*Slot1, item, 0) || pickUpToHotbar(*Slot2, item, 1)) return true;
  if (!Inventory::instance->addItem(item)) return false;
  UpdateUI();
  return true;
}

bool HandsManager::pickUpToHotbar(inventorySlot& slot, std::shared_ptr<Item> item, int slotIndex) {
  if (slot.item || !item || !isHotbarItem(*item)) return false;
  addToSlot(item, slotIndex);
  auto& building = BuildControlScript::instance;
  bool isBuilding = building && building->isBuilding;
  auto* player = get<playerController>();
  if (player && !player->equippedItem && !isBuilding) item->equip(*player);
  return true;
}

inventorySlot& HandsManager::slotAt(int position) const { return position != 0 ? *Slot2 : *Slot1; }

void HandsManager::addToSlot(std::shared_ptr<Item> item, int position) {
  // Any non-zero position is the second slot, whose record entry is 1: clearSlot empties that entry.
  int slotIndex = position != 0 ? 1 : 0;
  slotAt(slotIndex).AddItem(item);
  SaveLoadManager::instance->items.addHotbarItem(item, slotIndex);
  UpdateUI();
}

void HandsManager::loadToSlot(std::shared_ptr<Item> item, int position) {
  slotAt(position).AddItem(item);
  UpdateUI();
}

void HandsManager::clearSlot(inventorySlot& slot) {
  int position = &slot == Slot1.get() ? 0 : 1;
  slotAt(position).ClearSlot();
  SaveLoadManager::instance->items.removeHotbarItem(position);
}

bool HandsManager::moveToHotbar(std::shared_ptr<Item> itemToMove) {
  int position;
  if (!Slot1->item) position = 0;
  else if (!Slot2->item) position = 1;
  else return false;
  addToSlot(itemToMove, position);
  return true;
}
