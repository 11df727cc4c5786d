/*
 * Enters the loot table and the zone behaviour in the global registry under their string names.
 */
#include "game/world/loot/register.h"

#include "engine/core/registry.h"
#include "game/world/loot/loot_zone.h"
#include "game/world/loot/loot_zone_script.h"

void registerLootTypes() {
  auto& registry = engine::Registry::global();
  registry.add<LootZone>("LootZone");
  registry.add<LootZoneScript>("LootZoneScript");
}
