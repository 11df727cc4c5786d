/*
 * Finds the behaviour that a hit should hurt and scales damage to whole points.
 */
#include "game/combat/hits.h"

#include "engine/core/behaviour.h"
#include "game/zombies/zombie_brain.h"

IDamageable* damageableOn(const engine::Object& object) {
  for (const auto& behaviour : object.behaviours())
    if (!behaviour->destroyed())
      if (auto* target = dynamic_cast<IDamageable*>(behaviour.get())) return target;
  return nullptr;
}

ZombieBrain* zombieHitBy(const engine::RaycastHit& hit) {
  engine::Object* root = hit.root();
  return root ? root->get<ZombieBrain>() : nullptr;
}

// The cast cuts toward zero, so 25 scaled by 0.5 gives 12.
int scaledDamage(int damage, double factor) { return static_cast<int>(damage * factor); }
