#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class Item;
class inventorySlot;

// The inventory screen: one cell per backpack place (a fixed section and one per worn piece that adds
// places), the one open action menu of a cell, the selected item's description and short notices.
// B, the on-screen button (through `inventoryInteract`) and the pad's back button toggle it; Escape and
// the pad's east button close it. While it is open the pointer is free and the player does not look around.
class InventoryUI : public engine::Behaviour {
 public:
  static constexpr float gridHeight = 605;  // the viewport the sections scroll in
  static constexpr float noticeSeconds = 4;

  static engine::Ref<InventoryUI> instance;
  engine::Ref<engine::ui::Canvas> inventoryUI;  // enabled means open
  std::vector<engine::Ref<inventorySlot>> allSlots;
  engine::Ref<engine::Object> inventoryContentGrid;
  std::vector<engine::Ref<engine::Object>> AdditionalSpaceParents;
  engine::Ref<engine::Object> defaultSpaceParent;
  engine::Ref<engine::Object> itemButtonTemplate;
  engine::Ref<engine::Object> actionsMenuTemplate;
  engine::Ref<engine::Object> actionsMenuObject;
  bool inventoryInteract = false;  // the on-screen inventory button asks to open or close the screen
  engine::Ref<engine::ui::Button> closeButton;
  // The description panel of the chosen item.
  engine::Ref<engine::ui::Image> descriptionIcon;
  engine::Ref<engine::ui::Text> descriptionTitle;
  engine::Ref<engine::ui::Text> descriptionText;
  // A line shown for a while over the game, open screen or not.
  engine::Ref<engine::ui::Text> notice;

  template <class R>
  static void reflect(R& r) {
    r.field("inventoryUI", &InventoryUI::inventoryUI)
        .field("inventoryContentGrid", &InventoryUI::inventoryContentGrid)
        .field("defaultSpaceParent", &InventoryUI::defaultSpaceParent)
        .field("itemButtonTemplate", &InventoryUI::itemButtonTemplate)
        .field("actionsMenuTemplate", &InventoryUI::actionsMenuTemplate)
        .field("closeButton", &InventoryUI::closeButton)
        .field("descriptionIcon", &InventoryUI::descriptionIcon)
        .field("descriptionTitle", &InventoryUI::descriptionTitle)
        .field("descriptionText", &InventoryUI::descriptionText)
        .field("notice", &InventoryUI::notice);
  }

  void awake() override;
  void start() override;
  void update() override;

  bool isOpen() const;
  void enableInventoryUI();
  void disableInventoryUI();

  void updateAllSlotsUI();
  void initializeSlots();
  void updateItemsUI();
  void updateEquipmentUI();
  void updateInventoryGridSize();
  // Replaces any open action menu by a new one under `parent`.
  engine::Object& spawnActionsMenu(engine::Object& parent);
  void destroyActionsMenu();

  // Fills the description panel (empty for none); it empties itself once the item is no longer carried.
  void showDescription(const std::shared_ptr<Item>& item);
  void showNotice(const std::string& text);

 private:
  // Still in the backpack, the hotbar or on the body.
  static bool carried(const std::shared_ptr<Item>& item);

  float noticeLeft_ = 0;
  std::shared_ptr<Item> described_;
};
