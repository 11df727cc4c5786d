#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "game/persistence/save_data.h"

class clothingManager;

class Item;
class playerController;
namespace engine {
class Object;
}

// The players' items in their records: the backpack, the hotbar, the hand and the worn clothing of a
// player record every change in that player's record (the world's, SaveData::current(), for the player
// of this machine), and entering a world turns the saved records back into items.
class ItemRecords {
 public:
  static constexpr std::size_t hotbarSize = 2;
  static constexpr std::size_t equipmentSize = 5;

  // `catalogue` is the scene's item catalogue, which outlives these records.
  explicit ItemRecords(const std::vector<std::shared_ptr<Item>>& catalogue) : catalogue_(catalogue) {}
  const std::vector<std::shared_ptr<Item>>& catalogue() const { return catalogue_; }

  bool compareTypes(const std::shared_ptr<Item>& item, const std::shared_ptr<itemData>& data) const;
  bool compareItems(const std::shared_ptr<Item>& item, const std::shared_ptr<itemData>& data) const;
  std::shared_ptr<Item> createItemFromData(const std::shared_ptr<Item>& item,
                                           const std::shared_ptr<itemData>& _itemData) const;
  std::shared_ptr<Item> createItemFromDataOnly(const std::shared_ptr<itemData>& _itemData) const;
  void fixedEquipItem(const std::shared_ptr<Item>& itemToEquip, playerController& player);
  // Restores the worn clothing, the backpack and the hotbar of `player` from its record, and takes the
  // saved hand item in hand; without a player, this machine's.
  void loadInventoryItems();
  void loadInventoryItems(playerController& player);
  void resetPlayerData(SaveData& record = *SaveData::current());
  // The recorders: each writes to `record`, the record of the player whose items changed.
  void addInventoryItem(const std::shared_ptr<Item>& item, SaveData& record = *SaveData::current());
  void removeInventoryItem(const std::shared_ptr<Item>& item, SaveData& record = *SaveData::current());
  void addHotbarItem(const std::shared_ptr<Item>& item, int position, SaveData& record = *SaveData::current());
  void removeHotbarItem(int position, SaveData& record = *SaveData::current());
  void equipItem(const std::shared_ptr<Item>& item, SaveData& record = *SaveData::current());
  void dequipItem(SaveData& record = *SaveData::current());
  void updateEquipment(const clothingManager& wardrobe, SaveData& record);

  // The record the items of the player `part` sits on go to: that player's own, else the world's.
  static SaveData& recordOf(const engine::Object& part);

 private:
  const std::vector<std::shared_ptr<Item>>& catalogue_;

  void loadEquipment(SaveData& record, playerController& player);
  void loadBackpack(SaveData& record, playerController& player);
  void loadHotbar(SaveData& record, playerController& player);
  // Takes the restored copy into the hand when it is the saved hand item and the hand is empty.
  void equipIfSavedHandItem(const std::shared_ptr<Item>& it, const SaveData& record, playerController& player);
};
