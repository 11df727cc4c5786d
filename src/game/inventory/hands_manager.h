#pragma once
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class Item;
class inventorySlot;
class playerController;

// The two hotbar slots for weapons and firearms. Every change is recorded at once.
class HandsManager : public engine::Behaviour {
 public:
  engine::Ref<inventorySlot> Slot1;  // position 0
  engine::Ref<inventorySlot> Slot2;  // position 1
  engine::Ref<playerController> player;
  static engine::Ref<HandsManager> instance;

  template <class R>
  static void reflect(R& r) {
    r.field("Slot1", &HandsManager::Slot1).field("Slot2", &HandsManager::Slot2).field("player", &HandsManager::player);
  }

  void awake() override;

  void UpdateUI();
  // A weapon or firearm goes to the first free slot, anything else (or with both taken) to the backpack.
  bool Pickup(std::shared_ptr<Item> item);
  bool pickUpToHotbar(inventorySlot& slot, std::shared_ptr<Item> item, int slotIndex);
  void addToSlot(std::shared_ptr<Item> item, int position);
  // The same without recording, for restoring from the save.
  void loadToSlot(std::shared_ptr<Item> item, int position);
  void clearSlot(inventorySlot& slot);
  bool moveToHotbar(std::shared_ptr<Item> itemToMove);

 private:
  inventorySlot& slotAt(int position) const;
};

// Weapons and firearms are what the hotbar takes.
bool isHotbarItem(const Item& item);
