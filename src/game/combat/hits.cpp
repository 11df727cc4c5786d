#include "game/combat/hits.h"

#include "engine/core/behaviour.h"

IDamageable* damageableOn(const engine::Object& object) {
  for (const auto& behaviour : object.behaviours())
    if (!behaviour->destroyed())
      if (auto* target = dynamic_cast<IDamageable*>(behaviour.get())) return target;
  return nullptr;
}

IDamageable* zombieHitBy(const engine::RaycastHit& hit) {
  engine::Object* root = hit.root();
  return root && root->compareTag("Zombie") ? damageableOn(*root) : nullptr;
}

int scaledDamage(int damage, double factor) { return static_cast<int>(damage * factor); }
