#include "game/inventory/inventory_ui.h"
#include "game/common/scene_instance.h"

#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/inventory/clothing_manager.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/items/clothing_item.h"

engine::Ref<InventoryUI> InventoryUI::instance;

void InventoryUI::awake() { claimInstance(instance, this); }

void InventoryUI::start() {
  AdditionalSpaceParents.assign(ClothingItem::slotCount, nullptr);
  updateAllSlotsUI();
  Inventory::instance->onItemChangedCallback.add(lifetime(), [this] { updateItemsUI(); });
}

void InventoryUI::updateAllSlotsUI() {
  initializeSlots();
  updateItemsUI();
  if (clothingManager::instance)
    for (std::size_t i = 0; i < clothingManager::instance->EquipmentUISlots.size(); ++i) {
      auto& cell = clothingManager::instance->EquipmentUISlots[i];
      if (cell && !clothingManager::instance->WornEquipment[i]) cell->ClearSlot();
    }
}

void InventoryUI::initializeSlots() {
  const Inventory& backpack = *Inventory::instance;
  allSlots.assign(static_cast<std::size_t>(std::max(backpack.space, 0)), nullptr);
  std::size_t next = 0;
  auto append = [&](inventorySlot* slot) {
    if (next < allSlots.size()) allSlots[next++] = slot;
  };
  if (defaultSpaceParent)
    for (int i = 0; i < backpack.defaultSpace && i < defaultSpaceParent->childCount(); ++i)
      append(defaultSpaceParent->child(i)->get<inventorySlot>());
  next = static_cast<std::size_t>(std::max(backpack.defaultSpace, 0));
  for (const auto& section : AdditionalSpaceParents)
    if (section && section->childCount() > 0)
      for (inventorySlot* slot : section->child(0)->getAllInChildren<inventorySlot>()) append(slot);
}

void InventoryUI::updateItemsUI() {
  const auto& items = Inventory::instance->items;
  for (std::size_t i = 0; i < allSlots.size(); ++i) {
    inventorySlot* slot = allSlots[i].get();
    if (!slot) continue;
    if (i < items.size()) slot->AddItem(items[i]);
    else slot->ClearSlot();
  }
}

void InventoryUI::updateEquipmentUI() {
  AdditionalSpaceParents.clear();
  if (clothingManager::instance)
    for (const auto& tab : clothingManager::instance->activeTabs) AdditionalSpaceParents.push_back(tab);
  updateAllSlotsUI();
}

engine::Object& InventoryUI::spawnActionsMenu(engine::Object& parent) {
  destroyActionsMenu();
  engine::Object* menu = engine::instantiate(*actionsMenuTemplate, &parent);
  if (auto* rect = menu->get<engine::ui::RectTransform>()) rect->anchoredPosition = {0, 0};
  actionsMenuObject = menu;
  return *menu;
}

void InventoryUI::destroyActionsMenu() {
  if (actionsMenuObject) engine::destroy(actionsMenuObject.get());
  actionsMenuObject = nullptr;
}
