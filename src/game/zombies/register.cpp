/*
 * Fills the engine's global type registry with the zombie classes, pairing each with a string
 * name. The strings repeat the class spellings exactly, odd ones such as ZombieSpawnZoneScritp
 * included, so data that refers to a type by name has to be spelled the same way.
 */
#include "game/zombies/register.h"

#include "engine/core/registry.h"
#include "game/zombies/cloth_material.h"
#include "game/zombies/zombie_brain.h"
#include "game/zombies/zombie_outfit.h"
#include "game/zombies/zombie_pose.h"
#include "game/zombies/zombie_sensor_script.h"
#include "game/zombies/zombie_spawn_zone.h"
#include "game/zombies/zombie_spawn_zone_scritp.h"
#include "game/zombies/zombie_state.h"

void registerZombieTypes() {
  auto& registry = engine::Registry::global();
  registry.add<ZombieBrain>("ZombieBrain");
  registry.add<ZOMBIE_ANY>("ZOMBIE_ANY");
  registry.add<ZOMBIE_IDLE>("ZOMBIE_IDLE");
  registry.add<ZOMBIE_CHASE>("ZOMBIE_CHASE");
  registry.add<ZOMBIE_ATTACK>("ZOMBIE_ATTACK");
  registry.add<ZOMBIE_TAKEDAMAGE>("ZOMBIE_TAKEDAMAGE");
  registry.add<zombieSensorScript>("zombieSensorScript");
  registry.add<ZombieSpawnZone>("ZombieSpawnZone");
  registry.add<ZombieSpawnZoneScritp>("ZombieSpawnZoneScritp");
  registry.add<ZombiePose>("ZombiePose");
  registry.add<ZombieOutfit>("ZombieOutfit");
  registry.add<ClothMaterial>("ClothMaterial");
}
