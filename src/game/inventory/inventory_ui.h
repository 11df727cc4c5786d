#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class inventorySlot;

// The backpack screen: one cell per backpack place, refreshed whenever the backpack changes,
// and the one open action menu of a cell.
class InventoryUI : public engine::Behaviour {
 public:
  static engine::Ref<InventoryUI> instance;
  std::vector<engine::Ref<inventorySlot>> allSlots;
  std::vector<engine::Ref<engine::Object>> AdditionalSpaceParents;
  engine::Ref<engine::Object> defaultSpaceParent;
  engine::Ref<engine::Object> itemButtonTemplate;
  engine::Ref<engine::Object> actionsMenuTemplate;
  engine::Ref<engine::Object> actionsMenuObject;
  bool inventoryInteract = false;  // the on-screen inventory button asks to open or close the screen

  template <class R>
  static void reflect(R& r) {
    r.field("defaultSpaceParent", &InventoryUI::defaultSpaceParent)
        .field("itemButtonTemplate", &InventoryUI::itemButtonTemplate)
        .field("actionsMenuTemplate", &InventoryUI::actionsMenuTemplate);
  }

  void awake() override;
  void start() override;

  void updateAllSlotsUI();
  void initializeSlots();
  void updateItemsUI();
  void updateEquipmentUI();
  // Replaces any open action menu by a new one under `parent`.
  engine::Object& spawnActionsMenu(engine::Object& parent);
  void destroyActionsMenu();
};
