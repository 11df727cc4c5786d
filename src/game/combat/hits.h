#pragma once
#include "common/damageable.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

class ZombieBrain;

// The first behaviour on the object that takes hits, or none.
IDamageable* damageableOn(const engine::Object& object);
// The zombie a ray hit: the brain on the root of the hit shape, or none.
ZombieBrain* zombieHitBy(const engine::RaycastHit& hit);
// Whole hit points of a damage scaled by a factor, the fraction cut off.
int scaledDamage(int damage, double factor);
