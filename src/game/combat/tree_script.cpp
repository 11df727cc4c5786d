/*
 * Stands a tree at a random heading, wears its health down with hits and, on the fatal one, hands
 * the trunk to physics with a push, its loot and its sound.
 */
#include "game/combat/tree_script.h"

#include "common/random.h"
#include "engine/core/runtime.h"

void treeScript::start() { object().setRotation(Quat::euler(0, Random::range(0.0f, 360.0f), 0)); }

void treeScript::takeDamage(int dmg, const engine::Object* cutter) {
  health -= dmg;
  // The trunk lies around until its delayed destruction, so isCut keeps further hits from dropping
  // the loot again.
  if (!isCut && health <= 0) cutTree(cutter);
}

void treeScript::cutTree(const engine::Object* cutter) {
  isCut = true;
  if (rb) {
    rb->isKinematic = false;
    rb->useGravity = true;
    // A trunk balances on its base; a nudge at the crown sends it over, away from whoever cut it.
    Vec3 away = object().right();
    if (cutter) {
      Vec3 fromPlayer = object().position() - cutter->position();
      // Height is ignored; a cutter standing on the trunk's axis leaves the tree's own right.
      fromPlayer.y = 0;
      if (fromPlayer.magnitude() > 1e-3f) away = fromPlayer.normalized();
    }
    Vec3 aboveCentre = rb->worldCenterOfMass() + object().up() * 2;
    rb->addForceAtPosition(away * 1.5f, aboveCentre, engine::ForceMode::VelocityChange);
  }
  if (lootScript) lootScript->drop();
  engine::destroy(&object(), fallenLifetime);
  if (soundPlayer) {
    soundPlayer->setEnabled(true);
    soundPlayer->play();
  }
}
