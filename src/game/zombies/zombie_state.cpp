/*
 * Moves a zombie between idling, chasing, attacking and reacting to a hit. Chasing, attacking and
 * the hit reaction hand control back to ZOMBIE_ANY, which picks the next state from the distance
 * to the target. The states act on the brain through the reference that Entry stores. The timed
 * parts run as routines, and Exit stops them so that a state left early cannot finish its swing or
 * reaction afterwards.
 */
#include "game/zombies/zombie_state.h"

#include "common/damageable.h"
#include "engine/core/time.h"
#include "game/player/player_controller.h"
#include "game/zombies/zombie_brain.h"

// With an attackDistance of 2 and an aggroDistance of 10, a target at 1.5 is attacked, one at 6 is
// chased, and one at 12 is forgotten before the zombie idles.
void ZOMBIE_ANY::OnUpdate() {
  ZombieBrain& z = *zombie;
  z.checkTarget();
  if (!z.target) {
    z.setState(z.idleState.get());
    return;
  }
  float d = z.targetDistance();
  if (d < z.attackDistance) {
    z.setState(z.attackState.get());
  } else if (d < z.aggroDistance) {
    z.setState(z.chaseState.get());
  } else {
    z.clearTarget();
    z.setState(z.idleState.get());
  }
}

void ZOMBIE_IDLE::Entry(ZombieBrain& _zombie) {
  ZombieState::Entry(_zombie);
  _zombie.setAnimBoolExclusively("Idle");
  if (auto& agent = _zombie.agent) {
    if (!agent->isStopped()) agent->setStopped(true);
    agent->resetPath();
  }
}

// Lifts the stop that Entry put on the agent, so that the next state can move it. An agent that is
// inactive or off the mesh is left alone.
void ZOMBIE_IDLE::Exit() {
  if (!zombie) return;
  auto& agent = zombie->agent;
  if (agent && agent->isActiveAndEnabled() && agent->isOnNavMesh()) agent->setStopped(false);
}

void ZOMBIE_CHASE::Entry(ZombieBrain& _zombie) {
  ZombieState::Entry(_zombie);
  _zombie.setAnimBoolExclusively("walking");
}

void ZOMBIE_CHASE::OnUpdate() {
  ZombieBrain& z = *zombie;
  z.checkTarget();
  if (!z.target) {
    z.setState(z.anyState.get());
    return;
  }
  float d = z.targetDistance();
  if (!(z.attackDistance < d && d < z.aggroDistance)) {
    z.setState(z.anyState.get());
    return;
  }
  if (z.agent) {
    z.agent->setDestination(z.target->position());
    // Out of reach over the mesh: the zombie gives up but keeps its target, so only a hit wakes it.
    if (z.agent->pathStatus() == engine::NavMeshPathStatus::PathInvalid)
      z.setState(d > z.attackDistance ? static_cast<ZombieState*>(z.idleState.get()) : z.attackState.get());
  }
  engine::Object& body = z.object();
  body.setRotation(Quat::lookRotation(body.forward(), Vec3::up()));
}

void ZOMBIE_ATTACK::OnUpdate() {
  ZombieBrain& z = *zombie;
  z.checkTarget();
  if (isAttacking) return;
  if (!z.target || z.swingDistance() > z.attackDistance) z.setState(z.anyState.get());
  z.checkTarget();
  if (!z.target) return;
  const engine::Object& from = z.hitOrigin ? *z.hitOrigin : z.object();
  Quat look = Quat::lookRotation(z.target->position() - from.position(), Vec3::up());
  engine::Object* hit = z.castSwing();
  // A swing starts only when the cast meets the player; until then the zombie keeps turning
  // towards its target.
  if (hit && hit->compareTag("Player")) swing_ = startRoutine(attack());
  else z.object().setRotation(look);
}

void ZOMBIE_ATTACK::Exit() {
  stopRoutine(swing_);
  isAttacking = false;
}

// The hit is tested halfway through, 0.75 s after the start, so a player who has stepped away by
// then is missed. The zombie reference is checked again after each wait because it may have become
// empty meanwhile.
engine::Routine ZOMBIE_ATTACK::attack() {
  isAttacking = true;
  if (zombie) {
    zombie->setAnimBoolExclusively("attacking");
    zombie->playAttackSound();
  }
  co_await engine::waitSeconds(halfSwing);
  if (ZombieBrain* z = zombie.get(); z && z->target && isAttacking) landHit(*z);
  co_await engine::waitSeconds(halfSwing);
  isAttacking = false;
  if (zombie) zombie->setState(zombie->anyState.get());
}

// Casts afresh instead of reusing the hit that started the swing, so something that has come
// between takes the blow.
void ZOMBIE_ATTACK::landHit(ZombieBrain& z) {
  engine::Object* hit = z.castSwing();
  if (!hit) return;
  Vec3 from = z.object().position();
  if (hit->compareTag("Player")) {
    if (auto* player = hit->get<playerController>()) player->takeDamage(z.attackPower, from);
    return;
  }
  if (!hit->compareTag("Interactable") && !hit->compareTag("Structure")) return;
  for (auto* behaviour : hit->getAll<engine::Behaviour>())
    if (auto* damageable = dynamic_cast<IDamageable*>(behaviour)) {
      // Objects take a quarter of the power, cut to a whole number: 10 gives 2. Returning here
      // keeps an object with several damageable behaviours from being hurt more than once.
      damageable->takeDamage(static_cast<int>(static_cast<float>(z.attackPower) * 0.25f), from);
      return;
    }
}

void ZOMBIE_TAKEDAMAGE::Entry(ZombieBrain& _zombie) {
  ZombieState::Entry(_zombie);
  if (!isTakingDamage) reaction_ = startRoutine(takeDamage());
}

void ZOMBIE_TAKEDAMAGE::Exit() {
  stopRoutine(reaction_);
  // Unless the flag is cleared, the next Entry would not start a reaction.
  isTakingDamage = false;
}

engine::Routine ZOMBIE_TAKEDAMAGE::takeDamage() {
  if (zombie) zombie->setAnimBoolExclusively("takingDamage");
  isTakingDamage = true;
  co_await engine::waitSeconds(reactionSeconds);
  isTakingDamage = false;
  if (zombie) zombie->setState(zombie->anyState.get());
}
