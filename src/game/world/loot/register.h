#pragma once

// Makes the loot zones and their tables known to data files.
void registerLootTypes();
