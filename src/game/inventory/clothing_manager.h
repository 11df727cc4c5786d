#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/mesh_renderer.h"
#include "game/frontend/customize_option.h"
#include "game/items/clothing_item.h"

class inventorySlot;

// Dresses the player: five slots, one per clothing type. Worn clothing enlarges the backpack by a panel
// of extra cells, and every change of the worn set is recorded at once.
class clothingManager : public engine::Behaviour {
 public:
  static engine::Ref<clothingManager> instance;
  engine::Ref<engine::Object> backpackParent;
  engine::Ref<engine::Object> backpackGo;
  engine::Ref<engine::Object> hatParent;
  engine::Ref<engine::Object> hatGo;
  engine::Ref<engine::Object> vestParent;
  engine::Ref<engine::Object> vestGo;
  engine::Ref<engine::Object> hairParent;
  // The hair chosen on the character screen, or none; set by the spawn.
  std::shared_ptr<HairObject> hair;
  engine::Ref<engine::Object> hairGo;
  std::array<std::shared_ptr<ClothingItem>, ClothingItem::slotCount> WornEquipment;
  std::array<engine::Ref<::inventorySlot>, ClothingItem::slotCount> EquipmentUISlots;
  // Panels of extra backpack cells: child 0 holds the cells, child 1 the title label.
  engine::Ref<engine::Object> TopTab;
  engine::Ref<engine::Object> VestTab;
  engine::Ref<engine::Object> BottomTab;
  engine::Ref<engine::Object> BackPackTab;
  std::vector<engine::Ref<engine::Object>> activeTabs;
  engine::Ref<engine::Object> inventorySlot;  // cell template
  engine::Ref<engine::MeshRenderer> rend;     // body model, one material per clothing type

  template <class R>
  static void reflect(R& r) {
    r.field("backpackParent", &clothingManager::backpackParent)
        .field("hatParent", &clothingManager::hatParent)
        .field("vestParent", &clothingManager::vestParent)
        .field("hairParent", &clothingManager::hairParent)
        .field("EquipmentUISlots", &clothingManager::EquipmentUISlots)
        .field("TopTab", &clothingManager::TopTab)
        .field("VestTab", &clothingManager::VestTab)
        .field("BottomTab", &clothingManager::BottomTab)
        .field("BackPackTab", &clothingManager::BackPackTab)
        .field("inventorySlot", &clothingManager::inventorySlot)
        .field("rend", &clothingManager::rend);
  }

  void awake() override;

  void equip(std::shared_ptr<ClothingItem> clothing);
  void dequipClothing(ClothingItem::clothingType Slot);
  void updateInventory();
  // Takes off everything but the vest.
  void resetClothing();
  void activateHair();
  void deactivateHair();

 private:
  static constexpr float panelWidth = 213;
  static constexpr float panelBaseHeight = 245;
  static constexpr float panelRowHeight = 190;
  static constexpr int cellsPerRow = 5;

  static constexpr float dropHeight = 0.5f;  // above the feet, so the piece settles on the ground

  void spawnHair();
  void showHair(bool shown);
  // A piece taken off that the backpack has no room for is put down at the player's feet.
  void dropAtFeet(const std::shared_ptr<ClothingItem>& clothing);
  engine::Routine equipWithAnimation(std::shared_ptr<ClothingItem> clothing);
  void finishEquipProcess(const std::shared_ptr<ClothingItem>& clothing);
  // Copies a worn model onto its attachment point, on the wear layer.
  engine::Object* wearModel(const engine::Ref<engine::Object>& model, const engine::Ref<engine::Object>& parent);
  engine::Ref<engine::Object>* wornModelOf(ClothingItem::clothingType slot);
  engine::Ref<engine::Object> panelOf(ClothingItem::clothingType slot) const;
  void showPanel(const engine::Ref<engine::Object>& panel, const ClothingItem& clothing);
  void hidePanel(const engine::Ref<engine::Object>& panel);
  // Fills the panel with the clothing's extra cells and titles it.
  void scaleUI(engine::Object& parent, const ClothingItem& clothing);
  void setBodyMaterial(ClothingItem::clothingType slot, std::shared_ptr<engine::Material> material);
};
