#pragma once
#include <memory>

#include "engine/core/asset.h"
#include "game/items/item.h"
#include "game/world/loot/catalogue_list.h"

// A loot table: common, uncommon and rare items, and the bands of a 0..99 roll that pick between them.
class LootZone : public engine::Asset {
 public:
  CatalogueList<Item> commonloot;
  int commonChance = 60;
  CatalogueList<Item> uncommonLoot;
  int uncommonChance = 30;
  CatalogueList<Item> rareLoot;
  int rareChance = 10;

  template <class R>
  static void reflect(R& r) {
    r.field("commonloot", &LootZone::commonloot)
        .field("commonChance", &LootZone::commonChance).atLeast(0)
        .field("uncommonLoot", &LootZone::uncommonLoot)
        .field("uncommonChance", &LootZone::uncommonChance).atLeast(0)
        .field("rareLoot", &LootZone::rareLoot)
        .field("rareChance", &LootZone::rareChance).atLeast(0);
  }

  // The list a fresh roll selects: common up to commonChance, uncommon within the next
  // uncommonChance, rare above both.
  const CatalogueList<Item>& rollRarity() const;
  // A uniform pick from the list, copied; none (logged) when the list is empty.
  std::shared_ptr<Item> copyFrom(const CatalogueList<Item>& list) const;
};
