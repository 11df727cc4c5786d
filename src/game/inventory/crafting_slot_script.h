#pragma once
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

class CraftingRecipe;

// One recipe of the crafting screen; its button crafts. Child 0 holds the ingredient entries, child 2
// shows the result's icon.
class craftingSlotScript : public engine::Behaviour {
 public:
  std::shared_ptr<CraftingRecipe> recipe;
  engine::Ref<engine::ui::Button> button;

  template <class R>
  static void reflect(R& r) {
    r.field("button", &craftingSlotScript::button);
  }

  void start() override;
  void CraftItem();
};
