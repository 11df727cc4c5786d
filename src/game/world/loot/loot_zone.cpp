/*
 * Turns a loot table into one item: a roll selects a rarity list, then a uniform index selects the
 * entry to copy.
 */
#include "game/world/loot/loot_zone.h"

#include "common/random.h"
#include "engine/core/log.h"

const CatalogueList<Item>& LootZone::rollRarity() const {
  int d = Random::range(0, 100);
  if (d <= commonChance) return commonloot;
  if (d <= commonChance + uncommonChance) return uncommonLoot;
  return rareLoot;
}

std::shared_ptr<Item> LootZone::copyFrom(const CatalogueList<Item>& list) const {
  // An empty list has no index to draw, so this check comes first.
  if (list.empty()) {
    engine::Log::warning("Loot table " + assetPath + " has nothing in the rarity it rolled");
    return nullptr;
  }
  const auto& item = list[static_cast<std::size_t>(Random::range(0, static_cast<int>(list.size())))];
  return item->copyItem();
}
