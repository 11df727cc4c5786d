#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "game/persistence/save_data.h"

class Item;

// The player's items in SaveData::current(): the backpack, the hotbar, the hand and the worn clothing
// record every change here, and entering a world turns the saved records back into items.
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
  void fixedEquipItem(const std::shared_ptr<Item>& itemToEquip);
  // Restores the worn clothing, the backpack and the hotbar, and takes the saved hand item in hand.
  void loadInventoryItems();
  void resetPlayerData();
  void addInventoryItem(const std::shared_ptr<Item>& item);
  void removeInventoryItem(const std::shared_ptr<Item>& item);
  void addHotbarItem(const std::shared_ptr<Item>& item, int position);
  void removeHotbarItem(int position);
  void equipItem(const std::shared_ptr<Item>& item);
  void dequipItem();
  void updateEquipment();

 private:
  const std::vector<std::shared_ptr<Item>>& catalogue_;

  void loadEquipment(SaveData& record);
  void loadBackpack(SaveData& record);
  void loadHotbar(SaveData& record);
  // Takes the restored copy into the hand when it is the saved hand item and the hand is empty.
  void equipIfSavedHandItem(const std::shared_ptr<Item>& it, const SaveData& record);
};
