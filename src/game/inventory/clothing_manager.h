#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/items/clothing_item.h"

class inventorySlot;

// Dresses the player: five slots, one per clothing type. Worn clothing enlarges the backpack, and every
// change of the worn set is recorded at once.
class clothingManager : public engine::Behaviour {
 public:
  static engine::Ref<clothingManager> instance;
  engine::Ref<engine::Object> backpackParent;
  engine::Ref<engine::Object> backpackGo;
  engine::Ref<engine::Object> hatParent;
  engine::Ref<engine::Object> hatGo;
  engine::Ref<engine::Object> vestParent;
  engine::Ref<engine::Object> vestGo;
  std::array<std::shared_ptr<ClothingItem>, ClothingItem::slotCount> WornEquipment;
  std::array<engine::Ref<inventorySlot>, ClothingItem::slotCount> EquipmentUISlots;
  std::vector<engine::Ref<engine::Object>> activeTabs;

  template <class R>
  static void reflect(R& r) {
    r.field("backpackParent", &clothingManager::backpackParent)
        .field("hatParent", &clothingManager::hatParent)
        .field("vestParent", &clothingManager::vestParent)
        .field("EquipmentUISlots", &clothingManager::EquipmentUISlots);
  }

  void awake() override;

  void equip(std::shared_ptr<ClothingItem> clothing);
  void dequipClothing(ClothingItem::clothingType Slot);
  void updateInventory();

 private:
  engine::Routine equipWithAnimation(std::shared_ptr<ClothingItem> clothing);
  void finishEquipProcess(const std::shared_ptr<ClothingItem>& clothing);
  // Copies a worn model onto its attachment point, on the wear layer.
  engine::Object* wearModel(const engine::Ref<engine::Object>& model, const engine::Ref<engine::Object>& parent);
  engine::Ref<engine::Object>* wornModelOf(ClothingItem::clothingType slot);
};
