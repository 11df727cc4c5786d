#pragma once
#include <memory>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "game/items/clothing_item.h"
#include "game/world/loot/catalogue_list.h"
#include "game/world/loot/loot_zone.h"

// How the zombies of a zone are dressed, the loot table of the one item each carries, and the kinds of
// zombie the place breeds.
class ZombieSpawnZone : public engine::Asset {
 public:
  std::shared_ptr<LootZone> lootDropType;
  CatalogueList<ClothingItem> pants;
  CatalogueList<ClothingItem> tops;
  std::shared_ptr<VestItem> vest;
  CatalogueList<HatItemScript> hats;
  // Zombie templates, one picked evenly for each zombie (list one twice to make it twice as common);
  // empty: every zombie is the zone's own template.
  std::vector<engine::Ref<engine::Object>> zombieKinds;

  template <class R>
  static void reflect(R& r) {
    r.field("lootDropType", &ZombieSpawnZone::lootDropType)
        .field("pants", &ZombieSpawnZone::pants)
        .field("tops", &ZombieSpawnZone::tops)
        .field("vest", &ZombieSpawnZone::vest)
        .field("hats", &ZombieSpawnZone::hats)
        .field("zombieKinds", &ZombieSpawnZone::zombieKinds);
  }
};
