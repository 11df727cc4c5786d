#pragma once
#include <memory>

#include "engine/core/asset.h"
#include "game/items/clothing_item.h"
#include "game/world/loot/catalogue_list.h"
#include "game/world/loot/loot_zone.h"

// How the zombies of a zone are dressed, and the loot table of the one item each carries.
class ZombieSpawnZone : public engine::Asset {
 public:
  std::shared_ptr<LootZone> lootDropType;
  CatalogueList<ClothingItem> pants;
  CatalogueList<ClothingItem> tops;
  std::shared_ptr<VestItem> vest;
  CatalogueList<HatItemScript> hats;

  template <class R>
  static void reflect(R& r) {
    r.field("lootDropType", &ZombieSpawnZone::lootDropType)
        .field("pants", &ZombieSpawnZone::pants)
        .field("tops", &ZombieSpawnZone::tops)
        .field("vest", &ZombieSpawnZone::vest)
        .field("hats", &ZombieSpawnZone::hats);
  }
};
