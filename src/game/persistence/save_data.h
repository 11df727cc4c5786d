#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/vec.h"

// The records of one world. Strings that were never set are empty (null in the file); lists and arrays
// that were never created are nullopt. Records may be shared between places of the tree.

class itemData {
 public:
  virtual ~itemData() = default;
  std::string id;
  std::string title;
  std::string type;
};

class MagItemData : public itemData {
 public:
  int currentAmmo = 0;
};

class FirearmItemData : public itemData {
 public:
  std::shared_ptr<MagItemData> magItem;
  // One slot per attachment type; null = empty slot.
  std::optional<std::vector<std::shared_ptr<itemData>>> attachedAttachments;
};

class StructureData {
 public:
  virtual ~StructureData() = default;
  std::shared_ptr<itemData> buildItem;
  Vec3 position;
  Vec3 rotation;
  int health = 0;
  std::optional<std::vector<int>> occupiedConnectionPoints = std::vector<int>{};
};

class StorageStructureData : public StructureData {
 public:
  std::optional<std::vector<std::shared_ptr<itemData>>> storedItems;
};

class SpawnerStructureData : public StructureData {
 public:
  bool takenByPlayer = false;
};

class VehicleData {
 public:
  std::string title;
  Vec3 position;
  Vec3 rotation;
  int health = 0;
};

class VehicleSpawnData {
 public:
  bool canSpawn = false;
  Vec3 position;
};

using ItemList = std::vector<std::shared_ptr<itemData>>;

class SaveData {
 public:
  // The record of the world in play. Reading it before any was stored makes and stores a default one;
  // storing null keeps the previous record.
  static const std::shared_ptr<SaveData>& current();
  static void setCurrent(std::shared_ptr<SaveData> value);
  // False while the player has never been placed in the world (a new world or player).
  bool playerPlaced() const { return (playerPosition - neverPlaced).sqrMagnitude() >= 1e-10f; }

  // Replaces the backpack with the kit's records, in order.
  void giveBonusKit(const ItemList& kitItems);

  std::string saveName;
  static constexpr Vec3 neverPlaced{-999, -999, -999};
  Vec3 playerPosition = neverPlaced;
  Vec3 playerRotation;
  int health = 100;
  int hunger = 100;
  int thirst = 100;
  int infection = 100;
  std::optional<ItemList> inventoryItems;
  std::optional<ItemList> hotbarItems;
  std::shared_ptr<itemData> equippedItem;
  std::optional<ItemList> equipment;
  bool creativeMode = false;
  float timeOfDay = 0;
  std::optional<std::vector<std::shared_ptr<StructureData>>> builtStructures;
  std::optional<std::vector<std::shared_ptr<VehicleData>>> allVehicles;
  std::optional<std::vector<std::shared_ptr<VehicleSpawnData>>> allVehicleSpawns;

 private:
  static std::shared_ptr<SaveData> _current;
};
