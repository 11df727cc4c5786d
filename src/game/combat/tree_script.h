#pragma once
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "game/items/pickups/drop_loot.h"

// A tree that can be cut down: it stands (a kinematic body) until its health is gone, then falls, drops
// its loot once and is gone 5 seconds later. Only melee swings hurt it.
class treeScript : public engine::Behaviour {
 public:
  static constexpr float fallenLifetime = 5;

  int health = 100;
  bool isCut = false;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<dropLoot> lootScript;
  engine::Ref<engine::AudioSource> soundPlayer;

  template <class R>
  static void reflect(R& r) {
    r.field("health", &treeScript::health)
        .field("rb", &treeScript::rb)
        .field("lootScript", &treeScript::lootScript)
        .field("soundPlayer", &treeScript::soundPlayer);
  }

  // Turned to a random heading, so a forest does not stand in rank and file.
  void start() override;
  // `cutter` (when known) is who swung: a cut tree falls away from them.
  void takeDamage(int dmg, const engine::Object* cutter = nullptr);

 private:
  void cutTree(const engine::Object* cutter);
};
