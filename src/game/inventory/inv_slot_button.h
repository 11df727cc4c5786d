#pragma once
#include "engine/core/behaviour.h"
#include "engine/ui/button.h"

class inventorySlot;

// The button of an inventory cell: opens and closes the cell's action menu.
class InvSlotButton : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> thisBtn;
  engine::Ref<inventorySlot> thisSlot;

  template <class R>
  static void reflect(R& r) {
    r.field("thisBtn", &InvSlotButton::thisBtn).field("thisSlot", &InvSlotButton::thisSlot);
  }

  void start() override;
  void enableActions();
  void disableAction();
};
