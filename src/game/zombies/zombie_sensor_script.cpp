#include "game/zombies/zombie_sensor_script.h"

#include "engine/physics/collider.h"
#include "game/zombies/zombie_brain.h"

void zombieSensorScript::awake() {
  if (engine::Object* parent = object().parent()) brain = parent->get<ZombieBrain>();
}

void zombieSensorScript::notice(engine::Collider& other) {
  // Before its first frame the brain would forget the target again.
  if (!brain || !brain->started() || brain->target) return;
  engine::Object& entering = other.object();
  if (entering.root()->compareTag("Player")) brain->setTarget(&entering);
}
