/*
 * Builds the item and vehicle menus once, in awake(), and binds the close buttons. Each build
 * refreshes its list from the asset catalogue, then, if its parent and slot template are set,
 * clears the old entries, sizes the container for the new count and creates the slots. Hiding a
 * menu also takes the pointer back.
 */
#include "game/console/creative/menus_manager.h"

#include <algorithm>

#include "engine/assets/catalogue.h"
#include "engine/core/runtime.h"
#include "game/console/creative/console_item_slot.h"
#include "game/console/creative/pointer_capture.h"
#include "game/items/item.h"
#include "game/vehicles/vehicle_manager.h"
#include "game/vehicles/vehicle_slot.h"

namespace {

// Walks a copy, as destroy() may alter the parent's own list.
void clearChildren(engine::Object& parent) {
  for (engine::Object* child : std::vector<engine::Object*>(parent.children())) parent.runtime().destroy(child);
}

// Columns are counted from the menu's width, while the container keeps its own; without a menu the
// width counts as 0, which gives one column.
void fitHeight(engine::ui::RectTransform& container, const engine::Ref<engine::ui::RectTransform>& menu, int entries) {
  float width = menu ? menu->rect().width : 0;
  container.setSize({container.rect().width, MenusManager::menuHeight(width, entries)});
}

}  // namespace

float MenusManager::menuHeight(float width, int entries) {
  // At width 650 there are 650 / 130 = 5 columns; 12 entries make 12 / 5 = 2 rows, so the height
  // is 2 * 160 + 260 = 580. The minimum of one column keeps a width under 130 from causing a
  // division by zero below.
  int columns = std::max(static_cast<int>(width) / columnWidth, 1);
  int rows = entries / columns;
  return static_cast<float>(rows * rowHeight + menuMargin);
}

void MenusManager::awake() {
  buildItemsMenu();
  buildVehiclesMenu();
  if (itemsCloseButton) itemsCloseButton->onClick.add(lifetime(), [this] { hideItemsMenu(); });
  if (vehiclesCloseButton) vehiclesCloseButton->onClick.add(lifetime(), [this] { hideVehiclesMenu(); });
}

void MenusManager::buildItemsMenu() {
  allItems.clear();
  for (auto& item : engine::AssetCatalogue::get().all<Item>("Items"))
    if (!item->hidden) allItems.push_back(item);
  // The list is filled even when there is nowhere to show it.
  if (!itemsParent || !pref_itemSlot) return;
  clearChildren(itemsParent->object());
  fitHeight(*itemsParent, itemsMenuTransform, static_cast<int>(allItems.size()));
  for (const auto& item : allItems) {
    engine::Object* entry = engine::instantiate(*pref_itemSlot, &itemsParent->object());
    auto* slot = entry->get<consoleItemSlot>();
    if (!slot) continue;
    slot->updateItem(item);
    slot->onItemSpawn.add(lifetime(), [this] {
      if (itemSpawnAnimator) itemSpawnAnimator->play("spawnedItemAnim");
    });
  }
}

void MenusManager::buildVehiclesMenu() {
  allVehicles.clear();
  for (engine::Object* t : engine::AssetCatalogue::get().templatesIn(vehicleManager::vehiclesFolder)) allVehicles.emplace_back(t);
  if (!vehiclesParent || !pref_vehicleSlot) return;
  clearChildren(vehiclesParent->object());
  fitHeight(*vehiclesParent, vehiclesMenuTransform, static_cast<int>(allVehicles.size()));
  for (const auto& vehicle : allVehicles)
    if (auto* slot = engine::instantiate(*pref_vehicleSlot, &vehiclesParent->object())->get<VehicleSlot>()) slot->updateData(*vehicle);
}

void MenusManager::hideItemsMenu() {
  if (itemsMenuTransform) itemsMenuTransform->object().setActive(false);
  captureCreativePointer();
}

void MenusManager::hideVehiclesMenu() {
  if (vehiclesMenuTransform) vehiclesMenuTransform->object().setActive(false);
  captureCreativePointer();
}
