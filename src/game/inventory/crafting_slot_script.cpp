/*
 * Connects a crafting slot's button, looked up on its own object when none was assigned, to its
 * recipe.
 */
#include "game/inventory/crafting_slot_script.h"

#include "game/inventory/crafting_recipe.h"

void craftingSlotScript::start() {
  if (!button) button = get<engine::ui::Button>();
  if (button) button->onClick.add(lifetime(), [this] { CraftItem(); });
}

void craftingSlotScript::CraftItem() {
  if (recipe) recipe->click();
}
