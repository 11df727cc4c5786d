#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

// The blast of a destroyed vehicle: `timer` seconds after it appears, everything that takes hits within
// `radius` is hurt, fully up to one unit short of the edge and less over that last unit.
class ExplosionScript : public engine::Behaviour {
 public:
  int radius = 10;
  float timer = 0;
  float maxDamage = 100;

  template <class R>
  static void reflect(R& r) {
    r.field("radius", &ExplosionScript::radius)
        .field("timer", &ExplosionScript::timer)
        .field("maxDamage", &ExplosionScript::maxDamage);
  }

  // The hit points a target `distance` from the centre loses, rounded to the nearest, halves to even.
  static int damageAt(float maxDamage, int radius, float distance);

  void start() override;

 private:
  engine::Routine explode();
};
