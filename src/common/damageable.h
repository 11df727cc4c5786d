#pragma once
#include "common/vec.h"

// Anything that takes hits: the player, zombies, structures and vehicles. Attackers
// look it up on the root of the object they hit.
class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual void takeDamage(int damage, Vec3 origin) = 0;
};
