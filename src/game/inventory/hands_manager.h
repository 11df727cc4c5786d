#pragma once
#include <array>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class Item;
class inventorySlot;
class playerController;

// The two hotbar slots for weapons and firearms. Every change is recorded at once.
class HandsManager : public engine::Behaviour {
 public:
  static constexpr int positions = 2;

  // The HUD's cells, which hold what they show; a player without a HUD (a client's, on the server) keeps
  // its hotbar here instead.
  engine::Ref<inventorySlot> Slot1;  // position 0
  engine::Ref<inventorySlot> Slot2;  // position 1
  engine::Ref<playerController> player;
  static engine::Ref<HandsManager> instance;

  template <class R>
  static void reflect(R& r) {
    r.field("Slot1", &HandsManager::Slot1).field("Slot2", &HandsManager::Slot2).field("player", &HandsManager::player);
  }

  void awake() override;
  // A client's hotbar buttons; this machine's are the desktop controls' and the touch cells' own.
  void update() override;

  // What the position (0 or 1) holds, or none.
  std::shared_ptr<Item> itemAt(int position) const;
  void UpdateUI();
  // A weapon or firearm goes to the first free slot, anything else (or with both taken) to the backpack.
  bool Pickup(std::shared_ptr<Item> item);
  bool pickUpToHotbar(int position, std::shared_ptr<Item> item);
  void addToSlot(std::shared_ptr<Item> item, int position);
  // The same without recording, for restoring from the save.
  void loadToSlot(std::shared_ptr<Item> item, int position);
  void clearSlot(inventorySlot& slot);
  void clearSlot(int position);
  bool moveToHotbar(std::shared_ptr<Item> itemToMove);
  // The cell's item taken in hand, or the hand emptied when the cell is empty.
  void useCell(int position);

 private:
  const engine::Ref<inventorySlot>& cellAt(int position) const;
  void hold(int position, std::shared_ptr<Item> item);

  std::array<std::shared_ptr<Item>, positions> held_;  // without the HUD's cells
};

// Weapons and firearms are what the hotbar takes.
bool isHotbarItem(const Item& item);
