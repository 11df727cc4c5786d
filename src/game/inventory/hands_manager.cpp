/*
 * Keeps the two hotbar positions and decides where a picked-up item goes. Reads and writes of a
 * position pass through itemAt and hold, which use the HUD cell if there is one and held_
 * otherwise, so the other methods need not know which kind of player they serve. addToSlot and
 * clearSlot also update the saved record, while loadToSlot leaves it alone. For a remote player,
 * update turns hotbar requests into useCell calls.
 */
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

void HandsManager::awake() {
  // A player driven by a client never claims the instance, so the static reference stays with this
  // machine's own player.
  if (!playerController::drivenByClient(object()))
    claimInstance(instance, this, SecondInstance::StaysAside, "More than one instance of HandsManager found!");
}

void HandsManager::update() {
  auto* holder = get<playerController>();
  if (!holder || !holder->input.remote()) return;
  using Request = NetPlayerInput::Request;
  for (auto [position, request] : {std::pair{0, Request::hotbar1}, std::pair{1, Request::hotbar2}})
    if (holder->input.asked(request)) {
      // The request is spent before it is acted on, so one press uses the cell once.
      holder->input.spend(request);
      useCell(position);
    }
}

// Any non-zero position is the second slot.
const engine::Ref<inventorySlot>& HandsManager::cellAt(int position) const { return position != 0 ? Slot2 : Slot1; }

std::shared_ptr<Item> HandsManager::itemAt(int position) const {
  const auto& cell = cellAt(position);
  // An existing cell is the sole authority, even when empty; held_ is read only without one.
  return cell ? cell->item : held_[position != 0 ? 1 : 0];
}

void HandsManager::hold(int position, std::shared_ptr<Item> item) {
  const auto& cell = cellAt(position);
  if (!cell) held_[position != 0 ? 1 : 0] = std::move(item);
  else if (item) cell->AddItem(std::move(item));
  else cell->ClearSlot();
}

void HandsManager::UpdateUI() {
  for (inventorySlot* slot : {Slot1.get(), Slot2.get()}) {
    if (!slot) continue;
    // Shown afresh, so a cell's round count follows the gun's shots and reloads.
    if (!slot->item) slot->ClearSlot();
    else slot->AddItem(slot->item);
  }
}

bool HandsManager::Pickup(std::shared_ptr<Item> item) {
  // Short-circuiting keeps the item in one place: position 1 is tried only if 0 refused, and the
  // backpack only after both.
  if (pickUpToHotbar(0, item) || pickUpToHotbar(1, item)) return true;
  auto* backpack = get<Inventory>();
  if (!backpack || !backpack->addItem(item)) return false;
  UpdateUI();
  return true;
}

bool HandsManager::pickUpToHotbar(int position, std::shared_ptr<Item> item) {
  if (itemAt(position) || !item || !isHotbarItem(*item)) return false;
  addToSlot(item, position);
  auto& building = BuildControlScript::instance;
  bool isBuilding = building && building->isBuilding;
  auto* holder = get<playerController>();
  // Goes into the hand only if that is empty and nothing is being built, so a pickup never
  // replaces what the player is using.
  if (holder && !holder->equippedItem && !isBuilding) item->equip(*holder);
  return true;
}

void HandsManager::addToSlot(std::shared_ptr<Item> item, int position) {
  // Any non-zero position is the second slot, whose record entry is 1: clearSlot empties that entry.
  int slotIndex = position != 0 ? 1 : 0;
  hold(slotIndex, item);
  SaveLoadManager::instance->items.addHotbarItem(item, slotIndex, ItemRecords::recordOf(object()));
  UpdateUI();
}

void HandsManager::loadToSlot(std::shared_ptr<Item> item, int position) {
  hold(position, std::move(item));
  UpdateUI();
}

// Any cell other than Slot1 counts as position 1.
void HandsManager::clearSlot(inventorySlot& slot) { clearSlot(&slot == Slot1.get() ? 0 : 1); }

void HandsManager::clearSlot(int position) {
  hold(position, nullptr);
  SaveLoadManager::instance->items.removeHotbarItem(position != 0 ? 1 : 0, ItemRecords::recordOf(object()));
}

// With both positions taken it returns false and changes nothing. The item's kind is not checked
// here, unlike in pickUpToHotbar.
bool HandsManager::moveToHotbar(std::shared_ptr<Item> itemToMove) {
  int position;
  if (!itemAt(0)) position = 0;
  else if (!itemAt(1)) position = 1;
  else return false;
  addToSlot(itemToMove, position);
  return true;
}

void HandsManager::useCell(int position) {
  auto* holder = get<playerController>();
  if (!holder) return;
  if (auto item = itemAt(position)) item->equip(*holder);
  else holder->UnequipItem();
}
