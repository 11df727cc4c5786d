#pragma once
#include <memory>
#include <vector>

#include "common/damageable.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicles/vehicle_controller.h"
#include "engine/render/particle_system.h"
#include "engine/ui/stat_bar.h"
#include "game/items/pickups/interactable.h"
#include "game/persistence/save_data.h"

// A vehicle the player can get into: its health, smoke and fire, its explosion into a rusted wreck,
// settling when nobody drives, and its saved record. `interactName` is its title and ties a saved
// record to its template.
class VehicleScript : public Interactable, public IDamageable {
 public:
  static constexpr int healAbove = 100;  // the blowtorch repairs up to here, whatever the start value was
  static constexpr int smokeBelow = 80;
  static constexpr float runOverSpeed = 3;
  static constexpr int runOverDamage = 101;
  static constexpr int runOverCost = 15;
  static constexpr float burnSeconds = 10;
  static constexpr float wreckSettleSeconds = 2;
  static constexpr float explosionLifetime = 6;
  static constexpr float explosionPush = 700000;
  static constexpr float wreckMass = 10000;
  static constexpr float frozenBelowSpeed = 0.01f;
  static constexpr float coastDamping = 0.99f;

  bool hasDriver = false;
  engine::Ref<engine::Object> driver;
  std::shared_ptr<VehicleData> data;
  engine::Ref<engine::VehicleController> vc;
  engine::Ref<engine::ParticleSystem> smoker;
  engine::Ref<engine::Object> cameraTarget;
  std::vector<engine::Ref<engine::Object>> seats;
  int health = 100;
  int maxHealth = 100;
  bool broken = false;
  engine::Ref<engine::Object> body;
  engine::Ref<engine::Object> Wheels;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Object> exitPoint;
  engine::Ref<engine::ui::StatBar> healthBar;
  int layermask = -1;

  template <class R>
  static void reflect(R& r) {
    Interactable::reflect(r);
    r.field("vc", &VehicleScript::vc)
        .field("smoker", &VehicleScript::smoker)
        .field("cameraTarget", &VehicleScript::cameraTarget)
        .field("seats", &VehicleScript::seats)
        .field("health", &VehicleScript::health)
        .field("body", &VehicleScript::body)
        .field("Wheels", &VehicleScript::Wheels)
        .field("exitPoint", &VehicleScript::exitPoint)
        .field("layermask", &VehicleScript::layermask);
  }

  void start() override;
  void lateUpdate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;

  void Interact(engine::Object& interactor) override;
  void takeDamage(int damage, Vec3 origin) override;
  void heal(int amount);
  void generateData();
  void updateSmoke();
  void startDriving();
  void stopDriving();
  void updateData();

  // The physics body of the driving component, before the first frame too.
  engine::Rigidbody* physicsBody() const;
  bool frozen() const;

 private:
  float speedBeforeStep_ = 0;  // the body's speed as the physics step began: the speed of an impact

  engine::Routine startExplosion();
  void settle();
  void wreck();
};
