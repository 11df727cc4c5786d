/*
 * Drives one zombie from placement to corpse. start() makes sure the agent stands on the
 * navigation mesh, creates the state components and enters idle; from then on update() runs the
 * current state, and setState() pairs each Exit with the next Entry. Targets arrive through
 * setTarget(), and the distance, ray and animation helpers work on that shared target and body.
 * Damage paints blood and lowers health until die() turns the body into a ragdoll, raises onDeath
 * and removes the brain ahead of the body.
 */
#include "game/zombies/zombie_brain.h"

#include "common/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/items/pickups/drop_loot.h"
#include "game/player/player_controller.h"
#include "game/zombies/walkable.h"

void ZombieBrain::start() {
  agent = get<engine::NavMeshAgent>();
  SoundPlayer = get<engine::AudioSource>();
  if (SoundPlayer) SoundPlayer->clip = damageClip;
  target = nullptr;
  setRagdoll(false);
  if (!agent || !agent->isOnNavMesh()) {
    // Listeners hear of a failed placement once, whichever step found it.
    if (confirmSuccessfullSpawn() && (!agent || !agent->isOnNavMesh())) deleteZombie();
    if (!agent || !agent->isOnNavMesh()) {
      // Nothing would ever move it; it goes rather than stand frozen off the mesh.
      engine::destroy(&object());
      return;
    }
  }
  agent->stoppingDistance = attackDistance;
  // The states must exist before the first setState(), which ignores a null state and would leave
  // the zombie without one.
  initializeStates();
  setState(idleState.get());
}

void ZombieBrain::update() {
  if (state) state->OnUpdate();
}

void ZombieBrain::onDisable() {
  // die() sets isDead before it disables this behaviour, so a dying zombie does not change state
  // here.
  if (isDead || !state) return;
  // A swing may run on past the attack state, so both are stopped whatever the current state.
  if (attackState) attackState->Exit();
  if (takeDamageState) takeDamageState->Exit();
  if (state != idleState.get()) setState(anyState.get());
}

bool ZombieBrain::confirmSuccessfullSpawn() {
  engine::NavMeshHit hit;
  // The search starts one unit above the root. A missing agent counts as failure too, even if a
  // point was found.
  if (!walkable::nearestPoint(object().position() + Vec3::up(), hit) || !agent) {
    deleteZombie();
    return false;
  }
  object().setPosition(hit.position);
  // The agent is switched off and on after the move, so that it starts again from the new
  // position.
  agent->setEnabled(false);
  agent->setEnabled(true);
  return true;
}

// Only reports the loss through onDeath; destroying the object is left to start().
void ZombieBrain::deleteZombie() {
  if (!onDeath.empty()) onDeath.raise(object());
}

void ZombieBrain::initializeStates() {
  engine::Object* states = runtime().create("States");
  states->setParent(&object(), true);
  anyState = states->add<ZOMBIE_ANY>();
  idleState = states->add<ZOMBIE_IDLE>();
  chaseState = states->add<ZOMBIE_CHASE>();
  takeDamageState = states->add<ZOMBIE_TAKEDAMAGE>();
  attackState = states->add<ZOMBIE_ATTACK>();
}

// Entering the current state again does nothing, so its Entry is not rerun. The new state is
// stored before Entry is called, so an Entry that itself calls setState() leaves from the right
// state.
void ZombieBrain::setState(ZombieState* _state) {
  if (!_state || state == _state) return;
  if (state) state->Exit();
  state = _state;
  _state->Entry(*this);
}

void ZombieBrain::playAttackSound() {
  if (const auto* clip = roundedRandomElement(attackSounds); clip && SoundPlayer) SoundPlayer->playOneShot(*clip, 1);
}

void ZombieBrain::setTarget(engine::Object* targ) {
  if (isDead) return;
  playAttackSound();
  target = targ;
  hasTarget = true;
  playerTarget = targ ? targ->get<playerController>() : nullptr;
  // Only an idle zombie is moved on; in any other state just the target fields change.
  if (state && state == idleState.get()) setState(anyState.get());
}

// A target that has been destroyed reads as null, and hasTarget and playerTarget are then reset
// along with it.
void ZombieBrain::checkTarget() {
  if (!target || isDead) clearTarget();
}

void ZombieBrain::clearTarget() {
  target = nullptr;
  hasTarget = false;
  playerTarget = nullptr;
}

// The target is dereferenced unchecked here and in swingDistance(), so callers must make sure
// there is one.
float ZombieBrain::targetDistance() const { return Vec3::distance(object().position(), target->position()); }

float ZombieBrain::swingDistance() const {
  const engine::Object& from = hitOrigin ? *hitOrigin : object();
  return Vec3::distance(from.position(), target->position());
}

engine::Object* ZombieBrain::castSwing() const {
  const engine::Object& from = hitOrigin ? *hitOrigin : object();
  engine::RaycastHit hit;
  // The ray starts at hitOrigin but follows the root's forward, so the turn of an animated limb
  // does not steer it.
  if (!engine::Physics::raycast(from.position(), object().forward(), hit, ZOMBIE_ATTACK::swingReach, excludeRaycastLayer))
    return nullptr;
  return hit.root();
}

void ZombieBrain::setAnimBoolExclusively(const std::string& boolName) {
  if (!animator || !animator->controller()) return;
  // Clears every Bool parameter first so that one flag at most is left on; parameters of other
  // types are untouched.
  for (const engine::AnimatorParameter& p : animator->controller()->parameters)
    if (p.type == engine::ParameterType::Bool) animator->setBool(p.name, false);
  animator->setBool(boolName, true);
}

// The origin is where the blow came from: blood sprays and a killed body is pushed away from it.
void ZombieBrain::takeDamage(int damage, Vec3 origin) {
  health -= damage;
  paintBlood(origin);
  if (bloodBurst) bloodBurst->emit(24);
  if (SoundPlayer && damageClip) SoundPlayer->playOneShot(damageClip);
  if (health <= 0) die(origin, 1, true);
  setState(takeDamageState.get());
}

void ZombieBrain::paintBlood(Vec3 origin) {
  if (groundBloodTemplates.empty()) return;
  float h = agent ? agent->height : 2;
  Vec3 start = object().position() + Vec3::up() * h;
  Vec3 jitter{0, Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f)};
  Vec3 away{start.x - origin.x, 0, start.z - origin.z};
  // Flattened to the ground plane. A blow from straight above has no horizontal direction, and the
  // threshold avoids dividing by nearly zero.
  away = away.magnitude() > 0.00001f ? away.normalized() : Vec3::zero();
  struct Ray {
    Vec3 direction;
    float reach;
  };
  // One ray down, one away from the blow and one slanting between them. With h = 2 the first
  // starts 2 above the root and reaches 3, enough to meet the floor beneath; the slanted one may
  // travel 10.
  const Ray rays[] = {{Vec3::down() * 1.5f * h + jitter, 1.5f * h},
                      {away * 1.5f * h + jitter, 1.5f * h},
                      {Vec3::down() * 1.5f * h + away * 1.5f * h + jitter, 10}};
  for (const Ray& ray : rays) {
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(start, ray.direction, hit, ray.reach, bloodMask)) continue;
    const auto* decal = roundedRandomElement(groundBloodTemplates);
    if (!decal || !*decal) continue;
    // Lifted slightly along the normal so that the decal does not lie in the same plane as the
    // surface and flicker.
    engine::Object* copy = engine::instantiate(**decal, hit.point + hit.normal * 0.001f, Quat::lookRotation(hit.normal));
    engine::destroy(copy, bloodLifetime);
  }
}

// A living zombie is hit through the one shape on its root; its bones join the physics world only
// as it falls, which keeps a standing horde to one body a zombie.
void ZombieBrain::setRagdoll(bool enabled) {
  for (const auto& part : bodyParts) {
    if (!part) continue;
    if (auto* body = part->get<engine::Rigidbody>()) {
      body->isKinematic = !enabled;
      body->useGravity = enabled;
      body->setEnabled(enabled);
    }
    if (auto* shape = part->get<engine::Collider>()) {
      shape->setTrigger(!enabled);
      shape->setEnabled(enabled);
    }
  }
  // The root shape is on exactly when the bones are off, so living and fallen bodies are not hit
  // through both.
  if (auto* hitShape = get<engine::Collider>()) hitShape->setEnabled(!enabled);
}

void ZombieBrain::die(Vec3 damagePos, float damageForceMultiplier, bool fullBody) {
  // A second blow in the same frame must not drop the loot or report the death again.
  if (isDead) return;
  isDead = true;
  ++killedCount;
  if (animator) animator->setEnabled(false);
  if (agent) agent->setEnabled(false);
  // Comes before the forces below, because a kinematic body does not respond to them.
  setRagdoll(true);
  setEnabled(false);
  if (auto* loot = get<dropLoot>()) loot->drop();
  if (SoundPlayer && deathSound) SoundPlayer->playOneShot(deathSound);

  Vec3 away = object().position() - damagePos;
  float distance = away.magnitude();
  Vec3 push = distance > 0.00001f ? away / distance : Vec3::zero();
  // With a multiplier of 1, a full-body blow pushes each part that has a rigidbody with 800, while
  // the other kind puts 4000 on the head part alone.
  if (fullBody) {
    for (const auto& part : bodyParts)
      if (auto* body = part ? part->get<engine::Rigidbody>() : nullptr) body->addForce(push * 800 * damageForceMultiplier);
  } else if (bodyParts.size() > headIndex && bodyParts[headIndex]) {
    if (auto* body = bodyParts[headIndex]->get<engine::Rigidbody>()) body->addForce(push * 4000 * damageForceMultiplier);
  }

  // Listeners are told while the object still exists. The sensor and this brain are then destroyed
  // without delay, and the body lies for removalDelay before it goes too.
  if (!onDeath.empty()) onDeath.raise(object());
  engine::destroy(&object(), removalDelay);
  if (sensor) engine::destroy(sensor.get());
  engine::destroy(this);
}
