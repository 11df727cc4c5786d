/*
 * Runs a vehicle from its placing on the ground, through driving, damage and repair, to its end as
 * a wreck. Damage, collisions and healing change `health` and then call updateSmoke, which brings
 * smoke, health bar and saved record into line and starts the explosion at zero. While nobody
 * drives, lateUpdate slows the body until it can be frozen, and startDriving lifts the freeze.
 */
#include "game/vehicles/vehicle_script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/player_controller.h"
#include "game/vehicles/vehicle_manager.h"
#include "game/zombies/zombie_brain.h"

// `rb` is filled in by start, so a copy made a moment ago has none yet. The body is then looked up
// on the driving component's object, or on this object when there is no such component.
engine::Rigidbody* VehicleScript::physicsBody() const {
  if (rb) return rb.get();
  return vc ? vc->object().get<engine::Rigidbody>() : object().get<engine::Rigidbody>();
}

bool VehicleScript::frozen() const { return rb && rb->constraints == engine::RigidbodyConstraints::FreezeAll; }

void VehicleScript::start() {
  Interactable::start();
  rb = physicsBody();
  engine::RaycastHit hit;
  bool grounded = engine::Physics::raycast(object().position(), Vec3::down(), hit, 300, layermask);
  // With no ground below (a damaged save's car, read at the origin under the terrain) it would fall and
  // be lost: it goes to the freest vehicle spawn point instead.
  if (!grounded) {
    if (std::optional<Vec3> place = vehicleManager::freeSpawnPlace(object())) {
      object().setPosition(*place);
      grounded = engine::Physics::raycast(*place, Vec3::down(), hit, 300, layermask);
    }
  }
  if (grounded) {
    object().setPosition(hit.point);
    hasDriver = false;
  }
  maxHealth = health;
  if (rb) rb->constraints = engine::RigidbodyConstraints::None;
}

void VehicleScript::lateUpdate() {
  if (hasDriver) {
    updateData();
    return;
  }
  if (!rb || frozen()) return;
  // Settling comes before the record is updated, so the frame that freezes the body still stores
  // its resting place. From the next frame on, the check above ends the work early.
  settle();
  updateData();
}

void VehicleScript::settle() {
  Vec3 v = rb->velocity();
  if (v.magnitude() < frozenBelowSpeed) {
    rb->constraints = engine::RigidbodyConstraints::FreezeAll;
    return;
  }
  // Only the horizontal speed is damped, by one percent a call (10 becomes 9.9), so a falling car
  // still drops at its full rate.
  rb->setVelocity({v.x * coastDamping, v.y, v.z * coastDamping});
}

void VehicleScript::updateData() {
  if (!data) return;
  data->position = object().position();
  data->rotation = object().eulerAngles();
}

void VehicleScript::fixedUpdate() { speedBeforeStep_ = rb ? rb->speed() : 0; }

void VehicleScript::onTriggerEnter(engine::Collider& other) {
  static const int ground = engine::Layers::nameToLayer("Ground");
  engine::Object& hitObject = other.object();
  if (hitObject.layer() == ground || !rb) return;
  engine::Object* hitRoot = hitObject.root();
  // The driver must not count as something the car has hit. The object itself is compared as well
  // as its root, because a seated driver is a child of the vehicle and no longer a root.
  if (driver && (hitRoot == driver.get() || &hitObject == driver.get())) return;
  // The solid shapes may already have stopped the car in the step that brought the bumpers in.
  float speed = std::max(rb->speed(), speedBeforeStep_);
  if (speed <= runOverSpeed) return;
  if (hitRoot->compareTag("Zombie")) {
    ZombieBrain* zombie = hitRoot->get<ZombieBrain>();
    if (!zombie || zombie->isDead) return;
    zombie->takeDamage(runOverDamage, object().position() - Vec3{0, 0.5f, 0});
    health -= runOverCost;
    updateSmoke();
    engine::Log::info("take 15 damage for zombie");
    return;
  }
  if (health >= 0) {
    // The cost is five times the speed, cut to a whole number: a speed of 4.5 takes 22 health.
    health -= static_cast<int>(speed * 5);
    updateSmoke();
    std::ostringstream line;
    line << "take damage " << speed * 5 << " for collision with object";
    engine::Log::info(line.str());
  }
  updateSmoke();
}

// Remembers the interactor as driver, then lets the player's startDriving do the seating. That
// method calls back into startDriving here, which sets `hasDriver`.
void VehicleScript::Interact(engine::Object& interactor) {
  Interactable::Interact(interactor);
  driver = &interactor;
  if (playerController* player = interactor.get<playerController>()) player->startDriving(object());
}

void VehicleScript::takeDamage(int damage, Vec3) {
  health -= damage;
  updateSmoke();
}

void VehicleScript::heal(int amount) {
  // Repair stops at the cap: 90 plus 25 gives 100, not 115.
  health = std::min(health + amount, healAbove);
  updateSmoke();
}

void VehicleScript::updateSmoke() {
  if (smoker) {
    engine::Object& smoke = smoker->object();
    if (health < smokeBelow) {
      if (!smoke.activeSelf()) smoke.setActive(true);
      // Integer division makes the smoke thicken in steps of ten health: 79 gives a rate of 1, 45
      // gives 4 and 0 gives 9.
      smoker->emissionRate = static_cast<float>((90 - health) / 10);
    } else if (smoke.activeSelf()) {
      smoke.setActive(false);
    }
  }
  // `broken` keeps further damage during the burn from starting a second explosion.
  if (health <= 0 && !broken) startRoutine(startExplosion());
  if (healthBar) {
    healthBar->setMaxValue(static_cast<float>(maxHealth));
    healthBar->setValue(static_cast<float>(health));
  }
  if (data) data->health = health;
}

void VehicleScript::startDriving() {
  if (rb) rb->constraints = engine::RigidbodyConstraints::None;
  hasDriver = true;
}

void VehicleScript::stopDriving() { hasDriver = false; }

void VehicleScript::generateData() {
  data = std::make_shared<VehicleData>();
  data->title = interactName;
  data->health = health;
  data->position = object().position();
  data->rotation = object().eulerAngles();
}

// Burns, blows up, settles, and then removes this script while the object stays behind as the
// wreck. The saved record and the manager's entry go first, so the vehicle stops counting towards
// the spawn limit as soon as it starts burning.
engine::Routine VehicleScript::startExplosion() {
  broken = true;
  if (SaveLoadManager::instance) SaveLoadManager::instance->vehicles.removeVehicle(data);
  if (vehicleManager::instance) std::erase(vehicleManager::instance->allVehicles, engine::Ref<engine::Object>(&object()));
  if (smoker && smoker->object().childCount() > 0) smoker->object().child(0)->setActive(true);
  co_await engine::waitSeconds(burnSeconds);
  wreck();
  // The wait gives the upward push from wreck time to play out before the body is stopped and made
  // heavy.
  co_await engine::waitSeconds(wreckSettleSeconds);
  if (rb) {
    rb->setVelocity({});
    rb->mass = wreckMass;
  }
  runtime().destroy(this);
}

void VehicleScript::wreck() {
  object().setTag("Untagged");
  const vehicleManager* manager = vehicleManager::instance.get();
  if (manager && manager->explosionEffect) {
    engine::Object* blast = engine::instantiate(*manager->explosionEffect, object().position(), Quat::identity());
    runtime().destroy(blast, explosionLifetime);
  }
  if (smoker) smoker->object().setActive(false);
  if (manager && manager->rustMat && body) {
    std::vector<engine::MeshRenderer*> renderers = body->getAllInChildren<engine::MeshRenderer>(true);
    // Every material slot is overwritten, so renderers with several materials rust completely.
    for (engine::MeshRenderer* renderer : renderers) std::fill(renderer->materials.begin(), renderer->materials.end(), manager->rustMat);
  }
  if (vc) vc->activeControl = false;
  if (Wheels) runtime().destroy(Wheels.get());
  // Wheel colliders are searched for in the whole object, since they need not lie under `Wheels`.
  for (engine::WheelCollider* wheel : object().getAllInChildren<engine::WheelCollider>(true)) runtime().destroy(&wheel->object());
  if (rb) rb->addForce(Vec3::up() * explosionPush);
  if (vc) runtime().destroy(vc.get());
}
