#pragma once
#include <memory>

#include "game/persistence/save_data.h"

// A long-played world, `scale` times over: per scale, 20,000 built structures (500 storage boxes holding
// 5,000 items, 200 beds), 1,000 vehicles, 1,000 vehicle spawn points and 500 carried items, with the
// sharing a real world has (the held gun in the hotbar, magazines in their guns). Scale 1 is about 5 MB
// of save file.
std::shared_ptr<SaveData> largeWorld(int scale = 1);
