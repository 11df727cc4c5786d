#pragma once
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class Item;
class InvSlotButton;

// One cell of the inventory screen (backpack, hotbar or clothing) and the action menu it opens.
class inventorySlot : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Button> removeButton;
  std::shared_ptr<Item> item;
  engine::Ref<engine::ui::Button> thisBtn;
  engine::Ref<InvSlotButton> thisBtnScript;
  bool hotBarSlot = false;
  bool clothingSlot = false;
  engine::Ref<engine::ui::Text> Count;  // rounds of a magazine or of a gun's magazine
  engine::Ref<engine::ui::Text> Title;  // the item's title under its icon

  template <class R>
  static void reflect(R& r) {
    r.field("icon", &inventorySlot::icon)
        .field("removeButton", &inventorySlot::removeButton)
        .field("thisBtn", &inventorySlot::thisBtn)
        .field("thisBtnScript", &inventorySlot::thisBtnScript)
        .field("hotBarSlot", &inventorySlot::hotBarSlot)
        .field("clothingSlot", &inventorySlot::clothingSlot)
        .field("Count", &inventorySlot::Count)
        .field("Title", &inventorySlot::Title);
  }

  // Wires the cell's drop button.
  void start() override;

  void AddItem(std::shared_ptr<Item> newItem);
  void ClearSlot();

  void OnRemoveButton();
  virtual void UseItem();
  void emptyHands();
  // Hotbar to backpack.
  void moveItem();
  // Backpack to hotbar.
  void moveToHotbar();
  void dequipCloth();
  void spawnActions();

 private:
  void addAction(engine::Object& menu, const std::string& label, void (inventorySlot::*action)());
};
