#include "game/combat/explosion_script.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "game/combat/hits.h"

int ExplosionScript::damageAt(float maxDamage, int radius, float distance) {
  double strength = std::clamp(static_cast<double>(radius) - distance, 0.0, 1.0);
  return static_cast<int>(std::nearbyint(maxDamage * strength));  // the default rounding: halves to even
}

void ExplosionScript::start() { startRoutine(explode()); }

engine::Routine ExplosionScript::explode() {
  co_await engine::waitSeconds(timer);
  Vec3 centre = object().position();
  // One hit per shape: a target with several shapes in range is hurt once for each.
  for (engine::Collider* shape : engine::Physics::overlapSphere(centre, static_cast<float>(radius))) {
    if (shape->destroyed()) continue;  // taken away by an earlier target's death
    // The player is hurt through its own object; anything else through the root of what was caught.
    engine::Object& hit = shape->object();
    engine::Object& target = hit.compareTag("Player") ? hit : *hit.root();
    IDamageable* damageable = damageableOn(target);
    if (!damageable) continue;
    float distance = Vec3::distance(centre, target.position());
    damageable->takeDamage(damageAt(maxDamage, radius, distance), centre);
  }
}
