/*
 * Builds loot table content as JSON, turning item names into content paths and filing each table
 * under its own path in the caller's map.
 */
#include "loot_tables.h"

namespace worldgen {

Json itemPaths(std::initializer_list<const char*> names) {
  Json list = Json::array();
  for (const char* n : names) list.push_back(std::string("Items/") + n);
  return list;
}

// The lists are taken by value and moved in; a table already filed under this name is replaced.
void addLootTable(std::map<std::string, Json>& files, const std::string& name, Json common, Json uncommon, Json rare) {
  files["World/LootZones/" + name] = {{"type", "LootZone"},         {"commonloot", std::move(common)}, {"commonChance", 60},
                                      {"uncommonLoot", std::move(uncommon)}, {"uncommonChance", 30},
                                      {"rareLoot", std::move(rare)},   {"rareChance", 10}};
}

}  // namespace worldgen
