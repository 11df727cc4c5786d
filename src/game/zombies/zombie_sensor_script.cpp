#include "game/zombies/zombie_sensor_script.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "game/player/player_controller.h"
#include "game/zombies/zombie_brain.h"

void zombieSensorScript::awake() {
  if (engine::Object* parent = object().parent()) brain = parent->get<ZombieBrain>();
}

void zombieSensorScript::notice(engine::Collider& other) {
  // Before its first frame the brain would forget the target again.
  if (!brain || !brain->started() || brain->target) return;
  engine::Object& entering = other.object();
  if (entering.root()->compareTag("Player")) brain->setTarget(nearestSensed(entering));
}

// Several players may be in the volume at once: a zombie looking for a target takes the nearest of them.
// A player nearer than one inside the volume is inside it as well.
engine::Object* zombieSensorScript::nearestSensed(engine::Object& entering) {
  const Vec3 centre = object().position();
  engine::Object* nearest = &entering;
  float best = Vec3::distance(centre, entering.position());
  for (playerController* player : runtime().findAll<playerController>()) {
    engine::Object& body = player->object();
    if (&body == entering.root()) continue;
    if (float d = Vec3::distance(centre, body.position()); d < best) {
      best = d;
      nearest = &body;
    }
  }
  return nearest;
}
