#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class ZombieBrain;

// The zombie's eyes and ears: a trigger volume on a child of the zombie that notices the player.
class zombieSensorScript : public engine::Behaviour {
 public:
  engine::Ref<ZombieBrain> brain;

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;
};
