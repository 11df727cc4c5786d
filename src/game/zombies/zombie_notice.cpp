/*
 * Looks for a ZombieBrain on the given root; without one noticePlayer() does nothing and
 * hasZombieBrain() returns false.
 */
#include "game/zombies/zombie_notice.h"

#include "engine/core/object.h"
#include "game/zombies/zombie_brain.h"

void noticePlayer(engine::Object& zombie, engine::Object& player) {
  if (auto* brain = zombie.get<ZombieBrain>(); brain && !brain->target) brain->setTarget(&player);
}

bool hasZombieBrain(const engine::Object& zombie) { return zombie.get<ZombieBrain>() != nullptr; }
