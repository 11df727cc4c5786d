#include "game/zombies/zombie_sensor_script.h"

#include "engine/physics/collider.h"
#include "game/zombies/zombie_brain.h"

void zombieSensorScript::start() {
  if (engine::Object* parent = object().parent()) brain = parent->get<ZombieBrain>();
}

void zombieSensorScript::onTriggerEnter(engine::Collider& other) {
  engine::Object& entering = other.object();
  if (brain && !brain->target && entering.root()->compareTag("Player")) brain->setTarget(&entering);
}
