#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/damageable.h"
#include "common/event.h"
#include "common/vec.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/zombies/zombie_state.h"

class playerController;

// A zombie's mind and body: health, target, navigation, animation, sounds and the ragdoll it
// falls into. Runs the current state every frame; hurt through IDamageable.
class ZombieBrain : public engine::Behaviour, public IDamageable {
 public:
  static constexpr int headIndex = 6;
  static constexpr float removalDelay = 20;
  static constexpr float bloodLifetime = 5;

  using deathDelegate = Event<engine::Object&>;

  engine::Ref<ZombieState> state;
  engine::Ref<ZOMBIE_ANY> anyState;
  engine::Ref<ZOMBIE_IDLE> idleState;
  engine::Ref<ZOMBIE_CHASE> chaseState;
  engine::Ref<ZOMBIE_TAKEDAMAGE> takeDamageState;
  engine::Ref<ZOMBIE_ATTACK> attackState;
  int attackPower = 10;
  int health = 100;
  engine::Ref<engine::Object> target;
  bool hasTarget = false;
  engine::Ref<playerController> playerTarget;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Animator> animator;
  std::shared_ptr<engine::AudioClip> damageClip;
  std::shared_ptr<engine::AudioClip> deathSound;
  engine::Ref<engine::AudioSource> SoundPlayer;
  std::vector<std::shared_ptr<engine::AudioClip>> attackSounds;
  int excludeRaycastLayer = -1;
  engine::Ref<engine::Object> sensor;
  engine::Ref<engine::Object> hitOrigin;
  std::vector<engine::Ref<engine::Object>> bodyParts;
  engine::Ref<engine::MeshRenderer> renderer;
  bool isDead = false;
  // Zombies killed since the game started, for the state report.
  static inline int killedCount = 0;
  float attackDistance = 1.5f;
  float aggroDistance = 30;
  std::vector<engine::Ref<engine::Object>> groundBloodTemplates;
  int bloodMask = -1;
  engine::Ref<engine::Object> vestParent;
  deathDelegate onDeath;
  // The spray of blood shown at every hit.
  engine::Ref<engine::ParticleSystem> bloodBurst;

  template <class R>
  static void reflect(R& r) {
    r.field("attackPower", &ZombieBrain::attackPower)
        .field("health", &ZombieBrain::health).above(0)
        .field("animator", &ZombieBrain::animator)
        .field("damageClip", &ZombieBrain::damageClip)
        .field("deathSound", &ZombieBrain::deathSound)
        .field("attackSounds", &ZombieBrain::attackSounds)
        .field("excludeRaycastLayer", &ZombieBrain::excludeRaycastLayer)
        .field("sensor", &ZombieBrain::sensor)
        .field("hitOrigin", &ZombieBrain::hitOrigin)
        .field("bodyParts", &ZombieBrain::bodyParts)
        .field("renderer", &ZombieBrain::renderer)
        .field("attackDistance", &ZombieBrain::attackDistance)
        .field("aggroDistance", &ZombieBrain::aggroDistance)
        .field("groundBloodTemplates", &ZombieBrain::groundBloodTemplates)
        .field("bloodMask", &ZombieBrain::bloodMask)
        .field("vestParent", &ZombieBrain::vestParent)
        .field("bloodBurst", &ZombieBrain::bloodBurst);
  }

  void start() override;
  void update() override;
  // A sleeping region stops the swing and the hurt reaction mid-way; the zombie wakes deciding afresh.
  void onDisable() override;

  void setState(ZombieState* _state);
  void setTarget(engine::Object* targ);
  void checkTarget();
  void clearTarget();
  void takeDamage(int damage, Vec3 origin) override;
  void die(Vec3 damagePos, float damageForceMultiplier, bool fullBody);
  void setAnimBoolExclusively(const std::string& boolName);

  // Straight-line distances to the target from the root and from the swing's origin.
  float targetDistance() const;
  float swingDistance() const;
  // The swing's ray: the root of what lies within reach straight ahead of hitOrigin, or none.
  engine::Object* castSwing() const;
  void playAttackSound();

 private:
  // False when no walkable point was found (the zombie has been reported gone).
  bool confirmSuccessfullSpawn();
  void deleteZombie();
  void initializeStates();
  void setRagdoll(bool enabled);
  void paintBlood(Vec3 origin);
};
