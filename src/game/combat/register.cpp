/*
 * Adds the combat behaviours to the global registry, each under its class name.
 */
#include "game/combat/register.h"

#include "engine/core/registry.h"
#include "game/combat/attachment_point_script.h"
#include "game/combat/explosion_script.h"
#include "game/combat/sight.h"
#include "game/combat/tree_script.h"
#include "game/combat/weapon_script.h"

void registerCombatTypes() {
  // Bound by reference so that the entries land in the shared registry, not in a copy.
  auto& registry = engine::Registry::global();
  registry.add<weaponScript>("weaponScript");
  registry.add<attachmentPointScript>("attachmentPointScript");
  registry.add<sight>("sight");
  registry.add<treeScript>("treeScript");
  registry.add<ExplosionScript>("ExplosionScript");
}
