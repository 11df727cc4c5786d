/*
 * Checks a recipe's data, tells whether the backpack can pay for it and carries out the exchange.
 * click() depends on canCraft() for the counts, then removes ingredients entry by entry, adds a
 * fresh copy of the result and refreshes the crafting screen. Ingredients are matched by title
 * throughout.
 */
#include "game/inventory/crafting_recipe.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/inventory/crafting_ui.h"
#include "game/inventory/inventory.h"
#include "game/items/item.h"

void CraftingRecipe::validate(const engine::Json&, engine::LoadContext& c) const {
  if (!resultItem) c.fail("resultItem", "missing: a recipe must yield an item");
  // canCraft() and click() use one index for both lists, so their lengths must agree.
  if (reqItemsAmount.size() != requiredItems.size())
    c.fail("reqItemsAmount", std::to_string(reqItemsAmount.size()) + " counts for " +
                                 std::to_string(requiredItems.size()) + " ingredients: give one count per ingredient");
  for (std::size_t i = 0; i < reqItemsAmount.size(); ++i)
    if (reqItemsAmount[i] < 1)
      c.fail("reqItemsAmount[" + std::to_string(i) + "]",
             std::to_string(reqItemsAmount[i]) + ": a count must be 1 or more");
}

// Each backpack entry counts as one, and without an inventory the count is 0.
int CraftingRecipe::countInBackpack(const Item& ingredient) {
  if (!Inventory::instance) return 0;
  const auto& items = Inventory::instance->items;
  return static_cast<int>(std::count_if(items.begin(), items.end(),
                                        [&](const auto& item) { return item && item->title == ingredient.title; }));
}

bool CraftingRecipe::canCraft() const {
  for (std::size_t i = 0; i < requiredItems.size(); ++i)
    if (countInBackpack(*requiredItems[i]) < reqItemsAmount[i]) return false;
  return true;
}

void CraftingRecipe::click() {
  if (!canCraft()) {
    engine::Log::info("cant craft");
    return;
  }
  Inventory& backpack = *Inventory::instance;
  for (std::size_t i = 0; i < requiredItems.size(); ++i) {
    int remaining = reqItemsAmount[i];
    // The index stays put after a removal because the next entry moves into its place. For 2 wood
    // in wood, wood, stone, both removals happen at index 0.
    for (std::size_t at = 0; remaining > 0 && at < backpack.items.size();) {
      std::size_t before = backpack.items.size();
      if (backpack.items[at]->title == requiredItems[i]->title) backpack.clearItem(backpack.items[at]);
      // A removal that failed must not hold the walk on the same entry forever.
      if (backpack.items.size() < before) --remaining;
      else ++at;
    }
  }
  // Works on a copy so that the recipe's own item stays a template for later crafts.
  std::shared_ptr<Item> result = resultItem->copyItem();
  // A temporary object for generateData(), destroyed right after the call.
  engine::Object* scratch = engine::Runtime::current().create("CraftScratch");
  result->generateData(*scratch);
  engine::Runtime::current().destroyImmediate(scratch);
  backpack.addItem(result);
  if (craftingUI::instance) craftingUI::instance->UpdateUI();
}
