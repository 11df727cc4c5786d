/*
 * Stores and removes backpack items, keeping the list, the saved record and the listeners in step.
 * Both add variants share one path that differs only in recording, and dropping is a removal
 * followed by placing the item in the world. Exceptions derived from std::exception are logged
 * here and do not reach the caller.
 */
#include "game/inventory/inventory.h"

#include <algorithm>
#include <iterator>

#include "engine/core/log.h"
#include "game/common/scene_instance.h"
#include "game/items/item.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/player_controller.h"

engine::Ref<Inventory> Inventory::instance;

void Inventory::awake() {
  if (!playerController::drivenByClient(object()))
    claimInstance(instance, this, SecondInstance::StaysAside, "More than one instance of Inventory found!");
}

// full() compares against space, so while that is still 0 every add is refused.
void Inventory::start() { space = defaultSpace; }

bool Inventory::addItem(std::shared_ptr<Item> item) { return add(item, true); }

bool Inventory::addItemNoSave(std::shared_ptr<Item> item) { return add(item, false); }

bool Inventory::add(std::shared_ptr<Item> item, bool record) {
  if (!item || full()) return false;
  items.push_back(item);
  try {
    if (record) SaveLoadManager::instance->items.addInventoryItem(item, ItemRecords::recordOf(object()));
    onItemChangedCallback.raise();
    return true;
  } catch (const std::exception& e) {
    // Recording or a listener may throw after the item is already in the list, so both steps are
    // undone.
    engine::Log::exception(e, "Inventory.addItem");
    // A refused item stays with the caller, so it must not stay here as well.
    if (auto it = std::find(items.rbegin(), items.rend(), item); it != items.rend()) items.erase(std::next(it).base());
    if (record && SaveLoadManager::instance)
      SaveLoadManager::instance->items.removeInventoryItem(item, ItemRecords::recordOf(object()));
    return false;
  }
}

void Inventory::clearItem(std::shared_ptr<Item> item) {
  if (!item) return;
  try {
    auto* player = get<playerController>();
    // The hand is emptied first, so the player does not go on holding an item that has left the
    // backpack.
    if (player && player->equippedItem == item) player->UnequipItem();
    if (auto it = std::find(items.begin(), items.end(), item); it != items.end()) items.erase(it);
    SaveLoadManager::instance->items.removeInventoryItem(item, ItemRecords::recordOf(object()));
    onItemChangedCallback.raise();
  } catch (const std::exception& e) {
    engine::Log::exception(e, "Inventory.clearItem");
  }
}

void Inventory::DropItem(std::shared_ptr<Item> item) {
  if (!item) return;
  try {
    clearItem(item);
    const engine::Object& player = object();
    item->generateInteract(player.position() + Vec3{0, 1.5f, 0} + player.forward());
    onItemChangedCallback.raise();
  } catch (const std::exception& e) {
    engine::Log::exception(e, "Inventory.DropItem");
  }
}
