#pragma once
#include <memory>
#include <string>

#include "common/damageable.h"
#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/stat_bar.h"
#include "engine/ui/text.h"
#include "game/building/build_control_script.h"
#include "game/combat/weapon_script.h"
#include "game/vehicles/car_ui_control.h"

class Interactable;
class Item;

// The player: survival stats and their bars, the item in the right hand, and the per-frame dispatch
// of item use and interaction with whatever is under the crosshair.
class playerController : public engine::Behaviour, public IDamageable {
 public:
  static constexpr int maxStat = 100;
  static constexpr float hungerInterval = 12;
  static constexpr float thirstInterval = 6;
  static constexpr int starvingDamage = 5;
  static constexpr int handsDamage = 20;

  engine::Ref<engine::Object> upperTorso;
  engine::Ref<engine::Object> firstPersonCamera;
  engine::Ref<engine::Animator> handsAnim;
  std::shared_ptr<engine::AnimatorController> defaultAnimator;
  int punchAnimCount = 1;
  engine::Ref<engine::ui::StatBar> healthBar;
  engine::Ref<engine::ui::StatBar> staminaBar;
  engine::Ref<engine::ui::StatBar> hungerBar;
  engine::Ref<engine::ui::StatBar> thirstBar;
  engine::Ref<engine::ui::StatBar> infectionBar;
  int health = maxStat;
  int damage = handsDamage;
  int stamina = maxStat;
  int hunger = maxStat;
  int thirst = maxStat;
  int infection = maxStat;
  float hungerTimer = 0;
  float thirstTimer = 0;
  bool isDriving = false;
  std::shared_ptr<Item> equippedItem;
  engine::Ref<engine::Object> go;
  bool isBusy = false;
  float useLength = 0;
  engine::Ref<Interactable> target;
  int interactLayer = -1;
  engine::Ref<engine::ui::Text> interactText;
  bool attacking = false;
  engine::Ref<engine::Object> rightHand;
  engine::Ref<weaponScript> wScript;
  float attackRange = 2;
  float range = 3;
  int ignoreHitLayer = -1;
  bool isFiring1 = false;
  bool justInteracted = false;
  bool LookLocked = false;
  engine::Ref<weaponScript> weaponManager;
  engine::Ref<BuildControlScript> buildScript;
  bool wasBuilding = false;
  engine::Ref<engine::Object> headPos;
  // Driving: the chase camera, the legs, the screens swapped while seated, and the car.
  engine::Ref<engine::Object> thirdpersCam;
  engine::Ref<engine::Animator> legsAnim;
  engine::Ref<engine::Object> mainCanvas;
  engine::Ref<engine::Object> defaultAndroidCanvas;
  engine::Ref<engine::Object> carCanvas;
  engine::Ref<CarUiControl> carUi;
  engine::Ref<engine::Object> currentVehicle;
  static engine::Ref<playerController> instance;

  template <class R>
  static void reflect(R& r) {
    r.field("firstPersonCamera", &playerController::firstPersonCamera)
        .field("handsAnim", &playerController::handsAnim)
        .field("defaultAnimator", &playerController::defaultAnimator)
        .field("punchAnimCount", &playerController::punchAnimCount)
        .field("healthBar", &playerController::healthBar)
        .field("staminaBar", &playerController::staminaBar)
        .field("hungerBar", &playerController::hungerBar)
        .field("thirstBar", &playerController::thirstBar)
        .field("infectionBar", &playerController::infectionBar)
        .field("damage", &playerController::damage)
        .field("stamina", &playerController::stamina)
        .field("interactLayer", &playerController::interactLayer)
        .field("interactText", &playerController::interactText)
        .field("rightHand", &playerController::rightHand)
        .field("attackRange", &playerController::attackRange)
        .field("range", &playerController::range)
        .field("ignoreHitLayer", &playerController::ignoreHitLayer)
        .field("weaponManager", &playerController::weaponManager)
        .field("buildScript", &playerController::buildScript)
        .field("headPos", &playerController::headPos)
        .field("thirdpersCam", &playerController::thirdpersCam)
        .field("legsAnim", &playerController::legsAnim)
        .field("mainCanvas", &playerController::mainCanvas)
        .field("defaultAndroidCanvas", &playerController::defaultAndroidCanvas)
        .field("carCanvas", &playerController::carCanvas)
        .field("carUi", &playerController::carUi);
  }

  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;

  void takeDamage(int dmg, Vec3 origin) override;
  void heal(int amnt);
  void modifyHunger(int amnt);
  void modifyThirst(int amnt);
  void modifyInfection(int amnt);
  void modifyStamina(int amnt);
  void Die();

  void EquipItem(std::shared_ptr<Item> item);
  void UnequipItem();
  void ConsumeItem();
  // A swing with the held weapon, else a punch.
  void attack();
  void setChildrenLayer(engine::Object& goToChange, const std::string& layerName);
  void playHands(const std::string& state);
  // Getting into and out of a vehicle (defined with the vehicles).
  void startDriving(engine::Object& vehicle);
  void StopDriving();

 private:
  engine::Ref<Interactable> detectInteractable();
  void checkInteraction();
  void dispatchItemUse();
  void setHandsController(const std::shared_ptr<engine::AnimatorController>& controller);
  void showStat(const engine::Ref<engine::ui::StatBar>& bar, int value);
  engine::Routine consume();
  engine::Routine die();
  engine::Routine handsAttack();
  engine::Routine meleeAttack();
  void checkForEnemy(int _damage);
};
