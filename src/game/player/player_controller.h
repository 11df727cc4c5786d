#pragma once
#include <memory>
#include <string>

#include "common/damageable.h"
#include "common/event.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/physics.h"
#include "engine/ui/image.h"
#include "engine/ui/stat_bar.h"
#include "engine/ui/text.h"
#include "game/building/build_control_script.h"
#include "game/combat/weapon_script.h"
#include "game/inventory/inventory_ui.h"
#include "game/player/hud_notice.h"
#include "game/player/net_player_input.h"
#include "game/vehicles/car_ui_control.h"

class Interactable;
class SaveData;
class Item;
class playerMovementHandler;

// The player: survival stats and their bars, the item in the right hand, and the per-frame dispatch
// of item use, interaction with whatever is under the crosshair, looking and moving; it also makes
// zombies near it notice it.
class playerController : public engine::Behaviour, public IDamageable {
 public:
  // The cap for every stat, and the full length of the bars.
  static constexpr int maxStat = 100;
  // Seconds for each point lost: from 100, hunger lasts about 1200 seconds and thirst, at 6
  // seconds a point, about 600.
  static constexpr float hungerInterval = 12;
  static constexpr float thirstInterval = 6;
  // Health lost per interval once a stat is empty. With both empty, 12 seconds cost about 5 for
  // hunger and 10 for thirst.
  static constexpr int starvingDamage = 5;
  static constexpr int handsDamage = 20;

  engine::Ref<engine::Object> upperTorso;
  engine::Ref<engine::Object> thirdpersCam;
  engine::Ref<engine::Object> firstPersonCamera;
  engine::Ref<engine::Animator> handsAnim;
  std::shared_ptr<engine::AnimatorController> defaultAnimator;
  engine::Ref<engine::Animator> cameraAnim;
  int punchAnimCount = 1;
  engine::Ref<engine::Object> gfx;
  engine::Ref<engine::Animator> legsAnim;
  engine::Ref<engine::Object> mainCanvas;
  engine::Ref<engine::ui::Image> crosshair;
  engine::Ref<engine::Animator> bloodAnim;
  engine::Ref<engine::Object> carCanvas;
  engine::Ref<engine::Object> defaultAndroidCanvas;
  engine::Ref<InventoryUI> inventoryUI;
  std::shared_ptr<engine::AudioClip> AttackSound;
  std::shared_ptr<engine::AudioClip> PunchSound;
  std::shared_ptr<engine::AudioClip> hitAirSound;
  std::shared_ptr<engine::AudioClip> takeDamageSound;
  engine::Ref<engine::AudioSource> SoundPlayer;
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
  engine::Ref<engine::Object> currentVehicle;
  std::shared_ptr<Item> equippedItem;
  engine::Ref<engine::Object> go;
  bool isBusy = false;
  std::weak_ptr<Item> lastConsumed;  // what the last consume routine took out of the hand and the backpack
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
  float utilitiesTimer = 0;
  bool isFiring1 = false;
  bool justInteracted = false;
  bool LookLocked = false;
  float detectableDist = 20;
  float detectableOffset = 0;
  engine::Ref<playerMovementHandler> movementHandler;
  Event<> onLookProcess;
  Event<> onMovementProcess;
  // Every hit the player takes, with where it came from (the HUD's hit direction listens).
  Event<Vec3> onDamaged;
  engine::Ref<weaponScript> weaponManager;
  engine::Ref<BuildControlScript> buildScript;
  bool wasBuilding = false;
  engine::Ref<engine::Object> bloodParticles;
  engine::Ref<engine::Object> debrisEffect;  // stone and anything without its own
  engine::Ref<engine::Object> woodDebrisEffect;
  engine::Ref<engine::ui::Image> waterFilter;
  engine::Ref<engine::Object> headPos;
  engine::Ref<engine::Object> groundDebrisEffect;  // earth thrown up by shots into the ground
  bool torchClicking = false;  // the fire button as the blowtorch last saw it
  engine::Ref<CarUiControl> carUi;  // the touch driving panel
  engine::Ref<HudNotice> pickupNotice;  // "Picked up ..." with the item's icon
  engine::Ref<HudNotice> equipNotice;   // the name of the item just taken in hand
  int pickupsTaken = 0;  // this session, for the guide
  int drinkAmount = 10;  // thirst one drink from a lake or river gives
  std::string drinkPrompt = "Drink water";
  // Where this player's stats are kept: its own record on the server, else the world's (SaveData::current()).
  std::shared_ptr<SaveData> record;
  // The controls this player is driven by: the local devices, or its client's inputs on the server.
  NetPlayerInput input;
  // The local player: the one this machine's screen, HUD and controls belong to (none on the server).
  static engine::Ref<playerController> instance;
  // Whether `body` is a player driven by a client's inputs (on the server): its parts are its own alone,
  // never this machine's instances.
  static bool drivenByClient(const engine::Object& body);

  template <class R>
  static void reflect(R& r) {
    r.field("thirdpersCam", &playerController::thirdpersCam)
        .field("firstPersonCamera", &playerController::firstPersonCamera)
        .field("handsAnim", &playerController::handsAnim)
        .field("defaultAnimator", &playerController::defaultAnimator)
        .field("cameraAnim", &playerController::cameraAnim)
        .field("punchAnimCount", &playerController::punchAnimCount)
        .field("gfx", &playerController::gfx)
        .field("legsAnim", &playerController::legsAnim)
        .field("mainCanvas", &playerController::mainCanvas)
        .field("crosshair", &playerController::crosshair)
        .field("bloodAnim", &playerController::bloodAnim)
        .field("carCanvas", &playerController::carCanvas)
        .field("defaultAndroidCanvas", &playerController::defaultAndroidCanvas)
        .field("inventoryUI", &playerController::inventoryUI)
        .field("PunchSound", &playerController::PunchSound)
        .field("hitAirSound", &playerController::hitAirSound)
        .field("takeDamageSound", &playerController::takeDamageSound)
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
        .field("detectableDist", &playerController::detectableDist)
        .field("movementHandler", &playerController::movementHandler)
        .field("weaponManager", &playerController::weaponManager)
        .field("buildScript", &playerController::buildScript)
        .field("bloodParticles", &playerController::bloodParticles)
        .field("debrisEffect", &playerController::debrisEffect)
        .field("woodDebrisEffect", &playerController::woodDebrisEffect)
        .field("groundDebrisEffect", &playerController::groundDebrisEffect)
        .field("waterFilter", &playerController::waterFilter)
        .field("headPos", &playerController::headPos)
        .field("carUi", &playerController::carUi)
        .field("pickupNotice", &playerController::pickupNotice)
        .field("equipNotice", &playerController::equipNotice)
        .field("drinkAmount", &playerController::drinkAmount)
        .field("drinkPrompt", &playerController::drinkPrompt);
  }

  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;
  // Death switches the player off mid-routine: the hit marker's flash, a swing or a use end there, before
  // they put out the marker or clear their flags.
  void onDisable() override;
  void onDestroy() override;

  SaveData& ownRecord() const;

  void takeDamage(int dmg, Vec3 origin) override;
  void heal(int amnt);
  void modifyHunger(int amnt);
  void modifyThirst(int amnt);
  void modifyInfection(int amnt);
  void modifyStamina(int amnt);
  // Returns before the death takes effect, since the kill itself waits for the end of the frame.
  void Die();

  void EquipItem(std::shared_ptr<Item> item);
  void UnequipItem();
  void ConsumeItem();
  // A swing with the held weapon, else a punch.
  void attack();
  // Blowtorch work while the fire button is held: repairs vehicles, otherwise a weak swing.
  void useBlowtorch();
  // Shows the hit marker for half a second.
  void showCrosshair();
  // A copy of the debris effect where the ray landed, facing out of the surface.
  void spawnDebris(engine::Object& debrisObject, const engine::RaycastHit& hit);
  // The debris that suits the surface a shot or swing landed on: wood, ground, or stone.
  engine::Ref<engine::Object> debrisFor(const engine::RaycastHit& hit) const;
  void setChildrenLayer(engine::Object& goToChange, const std::string& layerName);
  void playHands(const std::string& state);
  // The confirmation of a pickup the backpack or hotbar took.
  void announcePickup(const Item& item);
  // Getting into and out of a vehicle (defined with the vehicles).
  void startDriving(engine::Object& vehicle);
  void StopDriving();
  // Where getting out puts the player: beside the vehicle at its exit point (the seat of a burnt-out wreck).
  Vec3 leavingPosition() const;

 private:
  void androidControls();
  void pcControls();
  void detectZombies();
  void onUnderwater(bool state);
  void unsubscribeFromDelegates();
  engine::Ref<Interactable> detectInteractable();
  void checkInteraction();
  bool lookingAtWater() const;
  void drink();
  void dispatchItemUse();
  void setHandsController(const std::shared_ptr<engine::AnimatorController>& controller);
  void showStat(const engine::Ref<engine::ui::StatBar>& bar, int value);
  engine::Routine consume();
  engine::Routine die();
  engine::Routine handsAttack();
  engine::Routine meleeAttack();
  engine::Routine crosshairFlash();
  void checkForEnemy(int _damage);

  Event<bool>::Id underwaterSubscription_ = 0;
  bool waterInReach_ = false;
};
