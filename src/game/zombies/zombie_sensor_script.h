#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class ZombieBrain;

// The zombie's eyes and ears: a trigger volume on a child of the zombie that notices the player.
class zombieSensorScript : public engine::Behaviour {
 public:
  engine::Ref<ZombieBrain> brain;

  // Found as the zombie is made: the player may stand inside the volume from its first physics step.
  void awake() override;
  void onTriggerEnter(engine::Collider& other) override { notice(other); }
  // A player already inside when the zombie woke up is noticed as soon as the brain runs.
  void onTriggerStay(engine::Collider& other) override { notice(other); }

 private:
  void notice(engine::Collider& other);
  engine::Object* nearestSensed(engine::Object& entering);
};
