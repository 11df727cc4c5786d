/*
 * Declares the states a zombie's brain switches between, with hooks for entering, updating and
 * leaving each one. Entry stores the brain that the other hooks work on, so it has to run before
 * OnUpdate.
 */
#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class ZombieBrain;

// One state of a zombie's brain; the five of them live on the zombie's "States" child.
class ZombieState : public engine::Behaviour {
 public:
  engine::Ref<ZombieBrain> zombie;

  // An override must call this as well, or the zombie reference stays unset.
  virtual void Entry(ZombieBrain& _zombie) { zombie = &_zombie; }
  virtual void OnUpdate() {}
  virtual void Exit() {}
};

// Passed through for one frame: decides between idling, chasing and attacking.
class ZOMBIE_ANY : public ZombieState {
 public:
  void OnUpdate() override;
};

// Has no OnUpdate, so idling does not end by itself; something else has to call setState.
class ZOMBIE_IDLE : public ZombieState {
 public:
  void Entry(ZombieBrain& _zombie) override;
  void Exit() override;
};

class ZOMBIE_CHASE : public ZombieState {
 public:
  void Entry(ZombieBrain& _zombie) override;
  void OnUpdate() override;
};

class ZOMBIE_ATTACK : public ZombieState {
 public:
  static constexpr float swingReach = 2.5f;
  // Seconds before and again after the hit test, so a full swing lasts 1.5 s.
  static constexpr float halfSwing = 0.75f;
  bool isAttacking = false;

  template <class R>
  static void reflect(R& r) {
    r.field("isAttacking", &ZOMBIE_ATTACK::isAttacking);
  }

  void OnUpdate() override;
  void Exit() override;

 private:
  engine::Routine attack();
  void landHit(ZombieBrain& z);
  engine::RoutineId swing_ = 0;
};

class ZOMBIE_TAKEDAMAGE : public ZombieState {
 public:
  static constexpr float reactionSeconds = 1;
  bool isTakingDamage = false;

  template <class R>
  static void reflect(R& r) {
    r.field("isTakingDamage", &ZOMBIE_TAKEDAMAGE::isTakingDamage);
  }

  void Entry(ZombieBrain& _zombie) override;
  void Exit() override;

 private:
  engine::Routine takeDamage();
  engine::RoutineId reaction_ = 0;
};
