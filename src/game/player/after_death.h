#pragma once
#include "common/vec.h"

namespace engine {
class Object;
}

// What follows a player's death, for this machine's player and a client's on the server alike.
namespace after_death {

constexpr int freshStat = 100;
constexpr int revivedHealth = 50;
// Zombies this close to a revived player are gone, so it does not die again at once.
constexpr float reviveClearRadius = 10;

// A reset leaves everything the player carried (backpack, hotbar, clothing) on the ground where it fell.
void dropCarriedItems(engine::Object& player);
void clearZombiesAround(Vec3 centre);

}  // namespace after_death
