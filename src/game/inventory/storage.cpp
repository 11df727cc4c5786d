/*
 * Keeps the contents of a storage box and runs the screen that moves items between it and the
 * backpack. Interact only raises an event with the wanted state; storageUIManager listens for it,
 * sets the box's `isOpen` and shows or closes the panels. While open, the panels hang under the
 * player's HUD, and on closing they go back under the box. A move adds to the receiving side first
 * and removes from the giving side only if that worked, then both panels are redrawn. Storage
 * writes each change to its item list and, if there is one, to its save record.
 */
#include "game/inventory/storage.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/building/structure_script.h"
#include "game/inventory/inventory.h"
#include "game/items/item.h"
#include "game/persistence/save_data.h"
#include "game/player/player_controller.h"
#include "game/player/pointer.h"

namespace {

// Removes a single match even if the value is there twice: taking a from [a, b, a] leaves [b, a].
// A missing value changes nothing.
template <class T>
void eraseFirst(std::vector<T>& list, const T& value) {
  auto found = std::find(list.begin(), list.end(), value);
  if (found != list.end()) list.erase(found);
}

// Null when there is no structure or its data is of another kind; the box then works without a
// save record.
std::shared_ptr<StorageStructureData> recordOf(const engine::Ref<structureScript>& structure) {
  return structure ? std::dynamic_pointer_cast<StorageStructureData>(structure->data) : nullptr;
}

// The game's main UI canvas: the player's heads-up display.
engine::Object* mainCanvas() {
  auto& player = playerController::instance;
  return player ? player->object().find("HUD") : nullptr;
}

// With both offsets at zero the rectangle covers exactly the area between its anchors, so (0, 0)
// to (0.5, 1) is the left half of the parent.
void fill(engine::Object& rect, Vec2 anchorMin, Vec2 anchorMax) {
  auto* t = rect.get<engine::ui::RectTransform>();
  if (!t) return;
  t->setAnchors(anchorMin, anchorMax);
  t->setOffsetMin({0, 0});
  t->setOffsetMax({0, 0});
}

// Clearing first keeps one handler per button. The close and move-all buttons are bound again on
// each opening and would otherwise act several times per click. It also removes handlers added
// elsewhere.
void bindClick(engine::ui::Button& button, std::weak_ptr<void> owner, std::function<void()> action) {
  button.onClick.clear();
  button.onClick.add(std::move(owner), std::move(action));
}

}  // namespace

void Storage::start() {
  Interactable::start();
  object().setName(interactName);
  structure = get<structureScript>();
}

void Storage::Interact(engine::Object&) {
  // Asks for the opposite of the present state and leaves `isOpen` alone; the screen changes it
  // when it reacts.
  if (!onInteract.empty()) onInteract.raise(!isOpen);
}

bool Storage::addItem(std::shared_ptr<Item> item) {
  // A box with 10 slots takes the tenth item and refuses the eleventh, leaving list and record
  // untouched.
  if (static_cast<int>(items.size()) >= slots) return false;
  items.push_back(item);
  if (auto record = recordOf(structure)) {
    // The record's list may not exist yet, so it is created before the first use.
    if (!record->storedItems) record->storedItems.emplace();
    record->storedItems->push_back(item->data);
  }
  return true;
}

void Storage::removeItem(const std::shared_ptr<Item>& item) {
  eraseFirst(items, item);
  if (auto record = recordOf(structure)) {
    if (!record->storedItems) record->storedItems.emplace();
    // The item list is searched by pointer, the record by the item's data. A null item has no data
    // to look for.
    if (item) eraseFirst(*record->storedItems, item->data);
  }
}

void storageUIManager::start() {
  // A box set in the data file wins; otherwise the Storage on this same object is used.
  if (!storageScript) storageScript = get<Storage>();
  if (storageScript) storageScript->onInteract.add(lifetime(), [this](bool state) { setUIActive(state); });
}

void storageUIManager::setUIActive(bool state) {
  engine::Log::info("SetUiActive");
  if (!state) return closeScreen();
  storageScript->isOpen = true;
  showScreen();
}

void storageUIManager::showScreen() {
  Inventory& backpack = *Inventory::instance;
  showUI(inventoryUI, "left", "Inventory", backpack.space, backpack.items, true);
  showUI(storageUI, "right", storageScript->interactName, storageScript->slots, storageScript->items, false);
  if (closeButton) {
    if (engine::Object* canvas = mainCanvas()) closeButton->setParent(canvas, false);
    closeButton->setActive(true);
    if (auto* button = closeButton->get<engine::ui::Button>()) bindClick(*button, lifetime(), [this] { closeScreen(); });
    // The button was under the box until now, so scale and rotation are reset for its place on the
    // canvas.
    closeButton->setLocalScale({1, 1, 1});
    closeButton->setLocalRotation({});
    if (auto* rect = closeButton->get<engine::ui::RectTransform>()) {
      // Pins the button to the middle of the canvas's top edge, 80 units down.
      rect->setAnchors({0.5f, 1}, {0.5f, 1});
      rect->sizeDelta = {250, 90};
      rect->anchoredPosition = {0, -80};
    }
  }
  setPointerFree(true);
  if (auto& player = playerController::instance; player && player->defaultAndroidCanvas) {
    // Must be read before the canvas is hidden, and once per opening: a second run would find it
    // already hidden and closeScreen would not bring it back.
    touchCanvasWasShown_ = player->defaultAndroidCanvas->activeSelf();
    player->defaultAndroidCanvas->setActive(false);
  }
}

void storageUIManager::showUI(UIStorageBox& ui, const std::string& pos, const std::string& ui_name, int capacity,
                              const std::vector<std::shared_ptr<Item>>& items, bool fromInventory) {
  if (!ui.UI_box) return;
  engine::Object& panel = *ui.UI_box;
  panel.setActive(true);
  if (engine::Object* canvas = mainCanvas()) panel.setParent(canvas, false);
  if (pos == "left") fill(panel, {0, 0}, {0.5f, 1});
  else if (pos == "right") fill(panel, {0.5f, 0}, {1, 1});
  else engine::Log::info("invalid pos");
  panel.setLocalScale({1, 1, 1});
  panel.setLocalRotation({});
  if (ui.headerText) ui.headerText->text = ui_name;
  if (ui.moveAllButton) bindClick(*ui.moveAllButton, lifetime(), [this, fromInventory] { moveAll(fromInventory); });
  if (!ui.body) return;
  for (int i = 0; i < capacity; ++i) {
    // Cells from an earlier opening are used again and only the lacking ones are created. A body
    // with 6 children and a capacity of 10 gets 4 new cells.
    engine::Object* cell = i < ui.body->childCount() ? ui.body->child(i) : nullptr;
    if (!cell && storageSlotTemplate) {
      cell = engine::instantiate(*storageSlotTemplate, ui.body.get());
      auto* slot = cell->get<StorageSlotScript>();
      // A new cell is bound here once and keeps its handler on later openings. The handler holds a
      // Ref, so a click on a cell that is gone does nothing.
      if (auto* button = cell->getInChildren<engine::ui::Button>(true); button && slot)
        bindClick(*button, lifetime(), [this, ref = engine::Ref<StorageSlotScript>(slot), fromInventory] {
          if (ref) moveItem(*ref, fromInventory);
        });
    }
    auto* slot = cell ? cell->get<StorageSlotScript>() : nullptr;
    if (!slot) continue;
    if (i < static_cast<int>(items.size()) && items[static_cast<std::size_t>(i)]) slot->AddItem(items[static_cast<std::size_t>(i)]);
    else slot->ClearSlot();
  }
}

void storageUIManager::closeScreen() {
  // Read before the flag is reset. Closing a screen that was not open must not take the free
  // pointer from something else or change the touch canvas.
  bool wasOpen = storageScript && storageScript->isOpen;
  if (storageScript) storageScript->isOpen = false;
  park(inventoryUI);
  park(storageUI);
  if (closeButton) {
    closeButton->setActive(false);
    closeButton->setParent(&object(), false);
  }
  if (!wasOpen) return;
  setPointerFree(false);
  // The desktop scheme keeps the touch buttons hidden: they come back only if they were showing.
  if (auto& player = playerController::instance; player && player->defaultAndroidCanvas)
    player->defaultAndroidCanvas->setActive(touchCanvasWasShown_);
}

void storageUIManager::park(UIStorageBox& ui) {
  if (!ui.UI_box) return;
  ui.UI_box->setActive(false);
  ui.UI_box->setParent(&object(), false);
}

void storageUIManager::moveItem(StorageSlotScript& slot, bool fromInventory) {
  // An own copy, because the redraw at the end changes what the cell holds.
  std::shared_ptr<Item> item = slot.item;
  if (!item) return;
  engine::Log::info("moving " + item->title);
  if (fromInventory) {
    if (storageScript->addItem(item)) Inventory::instance->clearItem(item);
  } else if (Inventory::instance->addItem(item)) {
    storageScript->removeItem(item);
  }
  refresh();
}

void storageUIManager::moveAll(bool fromInventory) {
  Inventory& backpack = *Inventory::instance;
  Storage& box = *storageScript;
  if (fromInventory) {
    // Free places or items held, whichever is less: 10 slots with 7 filled and 5 items in the
    // backpack give 3. The max with 0 keeps an overfull box from turning into a huge unsigned
    // count.
    std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, box.slots - static_cast<int>(box.items.size()))),
                                              backpack.items.size());
    for (std::size_t i = 0; i < count && !backpack.items.empty(); ++i) {
      // Takes the front each time, since removing it brings the next item forward. The count was
      // fixed before the loop, as both lists change during it.
      std::shared_ptr<Item> first = backpack.items.front();
      if (!box.addItem(first)) break;
      backpack.clearItem(first);
    }
  } else {
    // The same sum the other way: a space of 20 with 18 items and 6 in the box moves 2.
    std::size_t count = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(0, backpack.space - static_cast<int>(backpack.items.size()))), box.items.size());
    for (std::size_t i = 0; i < count && !box.items.empty(); ++i) {
      std::shared_ptr<Item> first = box.items.front();
      if (!backpack.addItem(first)) break;
      box.removeItem(first);
    }
  }
  refresh();
}

void storageUIManager::refresh() {
  updateUI(inventoryUI, Inventory::instance->items);
  updateUI(storageUI, storageScript->items);
}

// Only refills the cells that exist; creating them is left to showUI. Cells past the last item are
// cleared, so an item that moved away does not stay visible.
void storageUIManager::updateUI(UIStorageBox& ui, const std::vector<std::shared_ptr<Item>>& items) {
  if (!ui.body) return;
  for (int i = 0; i < ui.body->childCount(); ++i) {
    auto* slot = ui.body->child(i)->get<StorageSlotScript>();
    if (!slot) continue;
    if (i < static_cast<int>(items.size()) && items[static_cast<std::size_t>(i)]) slot->AddItem(items[static_cast<std::size_t>(i)]);
    else slot->ClearSlot();
  }
}
