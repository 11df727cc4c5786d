/*
 * Opens and closes the inventory screen and fills its cells, description panel and notices.
 * initializeSlots maps backpack places to cells in `allSlots`, and updateItemsUI then writes item
 * i into cell i, so the map has to be rebuilt before items are drawn whenever the sections change.
 * A change of items alone runs just the second step, through the backpack's callback. A change of
 * clothing tabs goes through updateEquipmentUI, which redoes both. Closing the screen also
 * destroys the open action menu.
 */
#include "game/inventory/inventory_ui.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/geometry.h"
#include "engine/ui/rect_transform.h"
#include "game/common/scene_instance.h"
#include "game/inventory/clothing_manager.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/inventory_tab_script.h"
#include "game/inventory/item_description.h"
#include "game/items/clothing_item.h"
#include "game/items/item.h"
#include "game/player/bindings.h"
#include "game/player/player_controller.h"
#include "game/player/pointer.h"

engine::Ref<InventoryUI> InventoryUI::instance;

void InventoryUI::awake() { claimInstance(instance, this); }

void InventoryUI::start() {
  // Starts with one null entry per clothing slot. initializeSlots skips null sections, and
  // updateEquipmentUI later replaces the whole list with the active tabs.
  AdditionalSpaceParents.assign(ClothingItem::slotCount, nullptr);
  updateAllSlotsUI();
  Inventory::instance->onItemChangedCallback.add(lifetime(), [this] { updateItemsUI(); });
  showDescription(nullptr);
  if (closeButton) closeButton->onClick.add(lifetime(), [this] { disableInventoryUI(); });
}

void InventoryUI::update() {
  auto& input = engine::Runtime::current().service<engine::Input>();
  // The request flag is cleared as it is handled, so one tap toggles once. Escape and the east
  // button sit in the else branch, so a toggle and a close cannot both act in one frame.
  if (inventoryInteract || input.getControlDown(Bindings::key(Action::inventory))) {
    inventoryInteract = false;
    if (isOpen()) disableInventoryUI();
    else enableInventoryUI();
  } else if (isOpen() &&
             (input.getKeyDown(engine::Key::Escape) || input.getGamepadButtonDown(engine::GamepadButton::East))) {
    disableInventoryUI();
  }
  // Counts down only while time is left, so the notice is switched off once, in the frame that
  // reaches zero. With 4 seconds and frames of 0.5 that is the eighth.
  if (noticeLeft_ > 0 && (noticeLeft_ -= engine::Time::deltaTime()) <= 0 && notice) notice->setEnabled(false);
}

bool InventoryUI::isOpen() const { return inventoryUI && inventoryUI->enabled(); }

void InventoryUI::enableInventoryUI() {
  setPointerFree(true);
  if (inventoryUI) inventoryUI->setEnabled(true);
  if (InventoryTabScript::instance) InventoryTabScript::instance->inventoryMode();
}

void InventoryUI::disableInventoryUI() {
  setPointerFree(false);
  if (inventoryUI) inventoryUI->setEnabled(false);
  destroyActionsMenu();
}

void InventoryUI::updateAllSlotsUI() {
  initializeSlots();
  updateItemsUI();
  if (clothingManager::instance)
    for (std::size_t i = 0; i < clothingManager::instance->EquipmentUISlots.size(); ++i) {
      // WornEquipment is read at the cell's own index, so the two lists must run in parallel. A
      // cell with something worn is left as it is.
      auto& cell = clothingManager::instance->EquipmentUISlots[i];
      if (cell && !clothingManager::instance->WornEquipment[i]) cell->ClearSlot();
    }
  updateInventoryGridSize();
}

void InventoryUI::initializeSlots() {
  const Inventory& backpack = *Inventory::instance;
  // A negative space counts as zero. Places that find no cell stay null.
  allSlots.assign(static_cast<std::size_t>(std::max(backpack.space, 0)), nullptr);
  std::size_t next = 0;
  // Cells beyond the backpack's space are ignored, so surplus children of a section get no index.
  auto append = [&](inventorySlot* slot) {
    if (next < allSlots.size()) allSlots[next++] = slot;
  };
  if (defaultSpaceParent)
    for (int i = 0; i < backpack.defaultSpace && i < defaultSpaceParent->childCount(); ++i)
      append(defaultSpaceParent->child(i)->get<inventorySlot>());
  // Clothing cells start right after the fixed places, however many fixed cells were found. With a
  // space of 20 and a defaultSpace of 12, the first clothing cell is index 12 even if the fixed
  // parent has 10 children.
  next = static_cast<std::size_t>(std::max(backpack.defaultSpace, 0));
  for (const auto& section : AdditionalSpaceParents)
    if (section && section->childCount() > 0)
      for (inventorySlot* slot : section->child(0)->getAllInChildren<inventorySlot>()) append(slot);
}

void InventoryUI::updateItemsUI() {
  if (described_ && !carried(described_)) showDescription(nullptr);
  const auto& items = Inventory::instance->items;
  for (std::size_t i = 0; i < allSlots.size(); ++i) {
    inventorySlot* slot = allSlots[i].get();
    // A null cell still uses up its index, which keeps later items in their own cells.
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

void InventoryUI::updateInventoryGridSize() {
  if (!inventoryContentGrid) return;
  auto* rect = inventoryContentGrid->get<engine::ui::RectTransform>();
  if (!rect) return;
  // Active sections of 400 and 500 give 605 - 900 = -295. If the scroll has put the upper offset
  // at 100, the lower one becomes -195, and the distance between the two stays 295.
  float bottom = gridHeight;
  for (engine::Object* section : inventoryContentGrid->children())
    if (section->activeSelf())
      if (auto* sectionRect = section->get<engine::ui::RectTransform>()) bottom -= sectionRect->rect().height;
  // Measured from where the scroll has put the top, so a scrolled grid keeps the height of its sections.
  rect->setOffsetMin({rect->offsetMin().x, bottom + rect->offsetMax().y});
}

engine::Object& InventoryUI::spawnActionsMenu(engine::Object& parent) {
  destroyActionsMenu();
  engine::Object* menu = engine::instantiate(*actionsMenuTemplate, &parent);
  if (auto* rect = menu->get<engine::ui::RectTransform>()) {
    rect->anchoredPosition = {0, 0};
    // Opens the other way where the screen ends (the hotbar's cells sit at its bottom).
    const auto& input = engine::Runtime::current().service<engine::Input>();
    // Measured after the menu has been put at its parent's anchor, because the flips below depend
    // on where it really lands. Mirroring a pivot of 1 gives 0, so the menu grows to the opposite
    // side. The bottom and right edges are the ones tested.
    engine::ui::Rect onScreen = engine::ui::bounds(rect->screenCorners());
    if (onScreen.y < 0) rect->pivot.y = 1 - rect->pivot.y;
    if (onScreen.max().x > static_cast<float>(input.screenWidth())) rect->pivot.x = 1 - rect->pivot.x;
  }
  actionsMenuObject = menu;
  return *menu;
}

// The Ref is set to null at once, so a second call finds no menu and does nothing.
void InventoryUI::destroyActionsMenu() {
  if (actionsMenuObject) engine::destroy(actionsMenuObject.get());
  actionsMenuObject = nullptr;
}

// Compares pointers, so an equal but separate item does not count. Pass a real item: null would
// match an empty hotbar cell.
bool InventoryUI::carried(const std::shared_ptr<Item>& item) {
  const auto& items = Inventory::instance->items;
  if (std::find(items.begin(), items.end(), item) != items.end()) return true;
  if (auto& hands = HandsManager::instance)
    for (const auto& slot : {hands->Slot1, hands->Slot2})
      if (slot && slot->item == item) return true;
  if (auto& clothes = clothingManager::instance)
    for (const auto& worn : clothes->WornEquipment)
      if (worn && worn == item) return true;
  return false;
}

void InventoryUI::showDescription(const std::shared_ptr<Item>& item) {
  // Remembered so that updateItemsUI can empty the panel when this item is gone.
  described_ = item;
  if (descriptionIcon) {
    descriptionIcon->sprite = item ? item->icon : nullptr;
    descriptionIcon->setEnabled(item != nullptr);
  }
  if (descriptionTitle) descriptionTitle->text = item ? item->title : "";
  if (descriptionText) descriptionText->text = item ? describeItem(*item) : "Choose an item to see what it is.";
}

void InventoryUI::showNotice(const std::string& text) {
  if (!notice) return;
  notice->text = text;
  notice->setEnabled(true);
  // A new notice replaces the text and starts the full time again, whatever was left of the last
  // one.
  noticeLeft_ = noticeSeconds;
}
