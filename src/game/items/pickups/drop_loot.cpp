#include "game/items/pickups/drop_loot.h"

#include "common/random.h"
#include "game/items/item.h"

void dropLoot::drop() {
  Vec3 origin = object().position();
  for (std::size_t i = 0; i < drops.size(); ++i) {
    int roll = Random::range(0, 100);
    // A drop without a chance, or an empty entry, never drops.
    if (i >= chances.size() || !drops[i] || chances[i] < roll) continue;
    float sideways = Random::range(-1.0f, 1.0f);
    Vec3 at{origin.x + static_cast<float>(offset) + static_cast<float>(i), origin.y + 1, origin.z + sideways};
    drops[i]->copyItem()->generateInteract(at);
  }
}
