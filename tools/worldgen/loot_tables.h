#pragma once
#include <initializer_list>
#include <map>
#include <string>

#include "node.h"

namespace worldgen {

// The content paths of items named by their file under data/Items.
Json itemPaths(std::initializer_list<const char*> names);

// A loot table of data/World/LootZones: its common, uncommon and rare lists drawn 60, 30 and 10 times
// in a hundred.
void addLootTable(std::map<std::string, Json>& files, const std::string& name, Json common, Json uncommon, Json rare);

}  // namespace worldgen
