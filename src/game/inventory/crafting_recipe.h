#pragma once
#include <memory>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/registry.h"

class Item;

// What crafting takes from the backpack and what it gives. Ingredients are matched by title, so
// different item kinds with one title stand in for each other.
class CraftingRecipe : public engine::Asset {
 public:
  std::vector<std::shared_ptr<Item>> requiredItems;
  std::vector<int> reqItemsAmount;  // by the index of requiredItems
  std::shared_ptr<Item> resultItem;

  template <class R>
  static void reflect(R& r) {
    r.field("requiredItems", &CraftingRecipe::requiredItems)
        .field("reqItemsAmount", &CraftingRecipe::reqItemsAmount)
        .field("resultItem", &CraftingRecipe::resultItem);
  }

  // A recipe must yield something and give each ingredient a count of at least one.
  void validate(const engine::Json& source, engine::LoadContext& c) const;

  // Whether the backpack holds every ingredient in its count.
  bool canCraft() const;
  // Takes the ingredients (earliest first) and adds the result, or logs "cant craft".
  void click();
  // How many backpack items carry this ingredient's title.
  static int countInBackpack(const Item& ingredient);
};
