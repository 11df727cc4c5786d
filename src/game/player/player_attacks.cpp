// The player's attacks: punches, melee swings, blowtorch work, and the hit feedback that firearms share.
#include <algorithm>
#include <string>

#include "common/random.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/combat/effect_pool.h"
#include "game/combat/hits.h"
#include "game/combat/sounds.h"
#include "game/combat/tree_script.h"
#include "game/items/weapon_item.h"
#include "game/player/input_manager.h"
#include "game/player/player_controller.h"
#include "game/vehicles/vehicle_script.h"
#include "game/zombies/zombie_brain.h"

namespace {
constexpr float punchHitDelay = 0.15f;
constexpr float punchRecovery = 0.35f;
constexpr float hitMarkerSeconds = 0.5f;
constexpr float bloodSeconds = 2;
constexpr float debrisSeconds = 3;
// Lifts the effect off the surface along its normal, just enough that the two don't coincide.
constexpr float debrisLift = 1e-5f;
constexpr float bloodLift = 0.4f;
// With a damage of 20, a chopping weapon passes 30 to a tree and 15 to a structure, while fists or
// a blunt weapon pass 6 to a tree and nothing to a structure.
constexpr double chopFactor = 1.5;
constexpr double bluntTreeFactor = 0.3;
constexpr double chopStructureFactor = 0.75;
}  // namespace

void playerController::attack() {
  if (std::dynamic_pointer_cast<WeaponItem>(equippedItem)) startRoutine(meleeAttack());
  else startRoutine(handsAttack());
}

engine::Routine playerController::handsAttack() {
  attacking = true;
  // The max() keeps the bounds at 1 and 2 even when punchAnimCount is zero or negative.
  playHands("Punch" + std::to_string(Random::range(1, std::max(punchAnimCount, 1) + 1)));
  co_await engine::waitSeconds(punchHitDelay);
  checkForEnemy(damage);
  co_await engine::waitSeconds(punchRecovery);
  attacking = false;
}

// The blow lands halfway through useLength: with 1.2 the ray is cast at 0.6 seconds and
// `attacking` clears at 1.2. Until then update() starts no other item use or interaction.
engine::Routine playerController::meleeAttack() {
  attacking = true;
  playHands("Attack");
  co_await engine::waitSeconds(useLength * 0.5f);
  // Looked up after the wait, since the hand may have changed; the weapon held when the blow lands
  // sets the damage.
  auto weapon = std::dynamic_pointer_cast<WeaponItem>(equippedItem);
  if (!weapon) {  // put away before the blow landed
    attacking = false;
    co_return;
  }
  checkForEnemy(weapon->damage);
  co_await engine::waitSeconds(useLength * 0.5f);
  attacking = false;
}

// Casts one ray from the eye and settles what it struck in a fixed order: zombie, then tree, then,
// for chopping weapons only, a damageable structure. A miss plays the air sound and ends there.
void playerController::checkForEnemy(int _damage) {
  engine::RaycastHit hit;
  const engine::Object& eye = firstPersonCamera ? *firstPersonCamera : object();
  if (!engine::Physics::raycast(eye.position(), eye.forward(), hit, attackRange, ignoreHitLayer)) {
    playOnce(SoundPlayer, hitAirSound);
    return;
  }
  playOnce(SoundPlayer, AttackSound);
  auto weapon = std::dynamic_pointer_cast<WeaponItem>(equippedItem);
  // True only when a weapon is held, which is what makes the use of `weapon` in the structure
  // branch below valid.
  bool chops = weapon && weapon->canChop;
  if (ZombieBrain* zombie = zombieHitBy(hit)) {
    showCrosshair();
    zombie->takeDamage(_damage, object().position());
    zombie->setTarget(&object());
    if (bloodParticles) {
      // Blood starts from the struck object's position, raised by bloodLift, not from the ray's
      // hit point, and is turned to face the eye.
      Vec3 at = hit.gameObject()->position() + Vec3{0, bloodLift, 0};
      effectPool::spawn(*bloodParticles, at, Quat::lookRotation(eye.position() - at), bloodSeconds);
    }
    if (cameraAnim) cameraAnim->play("Shake");
    return;
  }
  if (auto* tree = hit.bodyObject()->get<treeScript>()) {
    tree->takeDamage(scaledDamage(_damage, chops ? chopFactor : bluntTreeFactor), &object());
    showCrosshair();
  } else if (IDamageable* target = chops ? damageableOn(*hit.root()) : nullptr) {
    target->takeDamage(scaledDamage(weapon->damage, chopStructureFactor), object().position());
    showCrosshair();
  }
  // Reached for every hit that isn't a zombie, whether or not anything took damage.
  if (auto debris = debrisFor(hit)) spawnDebris(*debris, hit);
}

// Runs once per frame from dispatchItemUse() while a blowtorch is in hand; equippedItem is used
// without a null test, so it must not be called with an empty hand.
void playerController::useBlowtorch() {
  // The flame is the held object's second child, so the order of children in the item's template
  // matters.
  engine::Object* flame = go && go->childCount() > 1 ? go->child(1) : nullptr;
  bool clicking = input.firing();
  // Said once when the button changes, not every frame it stays as it is.
  if (clicking != torchClicking) engine::Log::info(clicking ? "Clicking" : "NotClicking");
  torchClicking = clicking;
  if (handsAnim) handsAnim->setBool("isUsing", clicking);
  if (flame) flame->setActive(clicking);
  if (!clicking) {
    utilitiesTimer = 0;
    return;
  }
  // Work comes in pulses: the button must stay down until useAnimTime has built up, then one pulse
  // is done and the count restarts. Releasing the button loses the part already counted.
  if (utilitiesTimer < equippedItem->useAnimTime) {
    utilitiesTimer += engine::Time::deltaTime();
    return;
  }
  utilitiesTimer = 0;
  const engine::Object& eye = firstPersonCamera ? *firstPersonCamera : object();
  engine::RaycastHit hit;
  if (!engine::Physics::raycast(eye.position(), eye.forward(), hit, range, ignoreHitLayer)) return;
  // A vehicle is mended by the player's own `damage`; anything else takes a weak swing.
  if (auto* vehicle = hit.root()->get<VehicleScript>()) {
    vehicle->heal(damage);
    showCrosshair();
    return;
  }
  // This casts a second ray, limited by attackRange instead of `range`. With the defaults of 2 and
  // 3, something 2.5 away passes the first ray but counts as a miss here.
  checkForEnemy(std::static_pointer_cast<WeaponItem>(equippedItem)->damage);
}

void playerController::showCrosshair() { startRoutine(crosshairFlash()); }

engine::Routine playerController::crosshairFlash() {
  if (crosshair) crosshair->setEnabled(true);
  co_await engine::waitSeconds(hitMarkerSeconds);
  if (crosshair) crosshair->setEnabled(false);
}

void playerController::spawnDebris(engine::Object& debrisObject, const engine::RaycastHit& hit) {
  effectPool::spawn(debrisObject, hit.point + hit.normal * debrisLift, Quat::lookRotation(hit.normal), debrisSeconds);
}

// The result can be null when the effect is not set, so callers test it before spawning. The tree
// test comes first, so a tree on the ground layer still gives wood.
engine::Ref<engine::Object> playerController::debrisFor(const engine::RaycastHit& hit) const {
  if (woodDebrisEffect && hit.bodyObject()->get<treeScript>()) return woodDebrisEffect;
  if (groundDebrisEffect && hit.gameObject()->layer() == engine::Layers::nameToLayer("Ground")) return groundDebrisEffect;
  return debrisEffect;
}
