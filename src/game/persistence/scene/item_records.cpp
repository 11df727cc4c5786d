/*
 * Carries items between the players and the lists of a save record. Loading matches a saved record
 * to a catalogue item by class and title, loads the record into a copy of that item, and hands the
 * copy to the wardrobe, the backpack or the hotbar. The recorders go the other way, writing an
 * item's data or an empty entry into the record. The loaders walk a copy of the saved list, so
 * changes made to the record during loading do not disturb the loop.
 */
#include "game/persistence/scene/item_records.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/log.h"
#include "game/inventory/clothing_manager.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inventory.h"
#include "game/items/clothing_item.h"
#include "game/items/firearm_item.h"
#include "game/items/item.h"
#include "game/player/player_controller.h"

namespace {

// Writes go to existing entries only; a list saved shorter than the game needs is padded with empty entries.
void ensureLength(ItemList& list, std::size_t length) {
  if (list.size() < length) list.resize(length);
}

void requireItem(const std::shared_ptr<Item>& item) {
  if (!item) throw std::invalid_argument("no item to record");
}

}  // namespace

// The id is left out, so any record of the same class and title fits a catalogue item; a null on
// either side is no match.
bool ItemRecords::compareTypes(const std::shared_ptr<Item>& item, const std::shared_ptr<itemData>& data) const {
  return item && data && data->type == item->className() && data->title == item->title;
}

// Adds the id, which tells apart two items of one type; an item without data never matches.
bool ItemRecords::compareItems(const std::shared_ptr<Item>& item, const std::shared_ptr<itemData>& data) const {
  return compareTypes(item, data) && item->data && item->data->id == data->id;
}

std::shared_ptr<Item> ItemRecords::createItemFromData(const std::shared_ptr<Item>& item,
                                                      const std::shared_ptr<itemData>& _itemData) const {
  if (!item || !_itemData) return nullptr;
  std::shared_ptr<Item> copy = item->copyItem();
  copy->loadData(_itemData);
  return copy;
}

std::shared_ptr<Item> ItemRecords::createItemFromDataOnly(const std::shared_ptr<itemData>& _itemData) const {
  if (!_itemData) return nullptr;
  for (const auto& catalogueItem : catalogue_)
    if (compareTypes(catalogueItem, _itemData)) return createItemFromData(catalogueItem, _itemData);
  return nullptr;
}

void ItemRecords::fixedEquipItem(const std::shared_ptr<Item>& itemToEquip, playerController& player) {
  try {
    if (std::dynamic_pointer_cast<FirearmItem>(itemToEquip)) itemToEquip->equip(player);
    else player.EquipItem(itemToEquip);
  } catch (const std::exception&) {
    // The item stays where it was restored; the hand stays empty.
  }
}

SaveData& ItemRecords::recordOf(const engine::Object& part) {
  const auto* player = part.get<playerController>();
  return player ? player->ownRecord() : *SaveData::current();
}

void ItemRecords::loadInventoryItems() {
  if (playerController::instance) loadInventoryItems(*playerController::instance);
}

void ItemRecords::loadInventoryItems(playerController& player) {
  SaveData& record = player.ownRecord();
  // The backpack precedes the hotbar, so if both hold the saved hand item, the backpack's copy is
  // tried first.
  loadEquipment(record, player);
  loadBackpack(record, player);
  loadHotbar(record, player);
}

void ItemRecords::loadEquipment(SaveData& record, playerController& player) {
  auto* wardrobe = player.get<clothingManager>();
  if (!record.equipment || !wardrobe) return;
  // Every equip records the whole worn set, which would blank the slots not restored yet: work from the saved list.
  const ItemList saved = *record.equipment;
  // A saved list of 7 gives 5 slots and one of 3 gives 3, so saved[i] stays in range.
  std::size_t slots = std::min(saved.size(), equipmentSize);
  for (std::size_t i = 0; i < slots; ++i) {
    const auto& slotRecord = saved[i];
    if (!slotRecord) continue;
    // Every matching catalogue item is worn, not only the first.
    for (const auto& catalogueItem : catalogue_) {
      if (!compareTypes(catalogueItem, slotRecord)) continue;
      try {
        if (auto clothing = std::dynamic_pointer_cast<ClothingItem>(createItemFromData(catalogueItem, slotRecord)))
          wardrobe->equip(clothing);
      } catch (const std::exception&) {
        // The next catalogue item may still match.
      }
    }
  }
  // Records that gave nothing to wear (no catalogue match) stay in the record.
  ItemList& now = *record.equipment;
  // The search compares pointers, not contents. If saved is A, B and the record now holds A and an
  // empty slot, B is put back at index 1; a slot that something else took is left alone.
  for (std::size_t i = 0; i < slots; ++i) {
    const auto& slotRecord = saved[i];
    if (!slotRecord || std::find(now.begin(), now.end(), slotRecord) != now.end()) continue;
    ensureLength(now, i + 1);
    if (!now[i]) now[i] = slotRecord;
  }
}

void ItemRecords::loadBackpack(SaveData& record, playerController& player) {
  auto* backpack = player.get<Inventory>();
  if (!record.inventoryItems || !backpack) return;
  const ItemList saved = *record.inventoryItems;
  for (const auto& itemRecord : saved) {
    try {
      for (const auto& catalogueItem : catalogue_) {
        if (!compareTypes(catalogueItem, itemRecord)) continue;
        std::shared_ptr<Item> it = createItemFromData(catalogueItem, itemRecord);
        // A record the backpack has no room for gives no item, not even in the hand.
        if (backpack->addItemNoSave(it)) equipIfSavedHandItem(it, record, player);
        // One record gives at most one item, so the search ends at the first match even when the
        // backpack refused it.
        break;
      }
    } catch (const std::exception&) {
      // This record gives no item; the next one follows.
    }
  }
}

void ItemRecords::loadHotbar(SaveData& record, playerController& player) {
  auto* hands = player.get<HandsManager>();
  if (!record.hotbarItems || !hands) return;
  const ItemList saved = *record.hotbarItems;
  std::size_t positions = std::min(saved.size(), hotbarSize);
  // The catalogue is the outer loop, so positions fill in catalogue order: with records at 0 and
  // 1, position 1 comes first if its item is listed earlier.
  for (const auto& catalogueItem : catalogue_) {
    for (std::size_t position = 0; position < positions; ++position) {
      const auto& slotRecord = saved[position];
      try {
        if (!slotRecord || !compareTypes(catalogueItem, slotRecord)) continue;
        std::shared_ptr<Item> it = createItemFromData(catalogueItem, slotRecord);
        hands->loadToSlot(it, static_cast<int>(position));
        equipIfSavedHandItem(it, record, player);
      } catch (const std::exception&) {
        // Next position.
      }
    }
  }
}

void ItemRecords::equipIfSavedHandItem(const std::shared_ptr<Item>& it, const SaveData& record, playerController& player) {
  // Needs an empty hand, so of several copies with the saved type, title and id, later ones are
  // passed over once one is in hand.
  if (record.equippedItem && !player.equippedItem && compareItems(it, record.equippedItem)) fixedEquipItem(it, player);
}

void ItemRecords::resetPlayerData(SaveData& record) {
  record.inventoryItems.emplace();
  record.hotbarItems.emplace(hotbarSize);
  record.equipment.emplace(equipmentSize);
}

void ItemRecords::addInventoryItem(const std::shared_ptr<Item>& item, SaveData& record) {
  try {
    auto& list = record.inventoryItems;
    if (!item || !item->data) return;
    if (!list) list.emplace();
    // Pointers are compared, so recording the same data twice adds one entry, while two separate
    // records with equal contents both stay.
    if (std::find(list->begin(), list->end(), item->data) == list->end()) list->push_back(item->data);
  } catch (const std::exception&) {
    // Recording never stops the pickup.
  }
}

void ItemRecords::removeInventoryItem(const std::shared_ptr<Item>& item, SaveData& record) {
  try {
    // Thrown to reach the catch below, which logs it; an item that is merely not in the list is
    // passed over silently.
    if (!item) throw std::invalid_argument("no item to remove");
    auto& list = record.inventoryItems;
    if (!list) return;
    auto found = std::find(list->begin(), list->end(), item->data);
    if (found != list->end()) list->erase(found);
  } catch (const std::exception&) {
    engine::Log::error("Couldn't remove item!");
  }
}

void ItemRecords::addHotbarItem(const std::shared_ptr<Item>& item, int position, SaveData& record) {
  requireItem(item);
  auto& list = record.hotbarItems;
  if (!list) list.emplace(hotbarSize);
  // Position 3 in a list of 2 grows it to 4 and leaves index 2 empty.
  ensureLength(*list, static_cast<std::size_t>(position) + 1);
  list->at(static_cast<std::size_t>(position)) = item->data;
}

void ItemRecords::removeHotbarItem(int position, SaveData& record) {
  auto& list = record.hotbarItems;
  if (!list) list.emplace(hotbarSize);
  ensureLength(*list, static_cast<std::size_t>(position) + 1);
  // The entry is emptied, not erased, so the positions after it keep their index.
  list->at(static_cast<std::size_t>(position)) = nullptr;
}

void ItemRecords::equipItem(const std::shared_ptr<Item>& item, SaveData& record) {
  // A null item throws to the caller here and in addHotbarItem, unlike the backpack recorders,
  // which catch their own errors.
  requireItem(item);
  record.equippedItem = item->data;
}

void ItemRecords::dequipItem(SaveData& record) { record.equippedItem = nullptr; }

void ItemRecords::updateEquipment(const clothingManager& wardrobe, SaveData& record) {
  auto& list = record.equipment;
  if (!list) list.emplace(equipmentSize);
  const auto& worn = wardrobe.WornEquipment;
  ensureLength(*list, worn.size());
  // Slots with nothing worn are written as null, which clears their old records; entries past the
  // worn set's size stay as they were.
  for (std::size_t i = 0; i < worn.size(); ++i) (*list)[i] = worn[i] ? worn[i]->data : nullptr;
}
