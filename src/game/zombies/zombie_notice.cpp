#include "game/zombies/zombie_notice.h"

// Until zombies have a brain, none notices the player and none counts as a zombie.
void noticePlayer(engine::Object&, engine::Object&) {}
bool hasZombieBrain(const engine::Object&) { return false; }
