/*
 * Runs the player's frame: update() drains hunger and thirst, finds what is in view, then hands
 * over to item use, interaction, looking and moving. Looking and moving are only raised as events,
 * which the movement handler acts on. Requests come through `input`, which serves local devices
 * and remote clients alike, and each is spent once handled. Changes to health, hunger, thirst and
 * infection go to both the bar and the record from ownRecord(), which awake() reads back. The
 * flags `attacking`, `isBusy` and `wasBuilding` hold off new actions while a routine or building
 * is under way.
 */
#include "game/player/player_controller.h"
#include "game/common/scene_instance.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/catalogue.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/building/build_control_script.h"
#include "game/combat/sounds.h"
#include "game/combat/weapon_script.h"
#include "game/inventory/inventory.h"
#include "game/items/build_item.h"
#include "game/items/firearm_item.h"
#include "game/items/pickups/interactable.h"
#include "game/items/pickups/item_script.h"
#include "game/items/pickups/optimized.h"
#include "game/items/weapon_item.h"
#include "game/persistence/save_data.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/control_scheme.h"
#include "game/player/input_manager.h"
#include "game/player/interaction_aim.h"
#include "game/player/player_movement_handler.h"
#include "game/player/spawn_handler.h"
#include "game/world/envoirnment_controller.h"
#include "game/zombies/zombie_notice.h"
#include "game/player/bindings.h"

engine::Ref<playerController> playerController::instance;

bool playerController::drivenByClient(const engine::Object& body) {
  const auto* player = body.get<playerController>();
  return player && player->input.remote();
}

// With no record of its own the player falls back on the world's current save, which must exist by
// then, because it is dereferenced untested.
SaveData& playerController::ownRecord() const { return record ? *record : *SaveData::current(); }

namespace {

void show(const engine::Ref<engine::Object>& o, bool visible) {
  if (o) o->setActive(visible);
}

}  // namespace

void playerController::awake() {
  attacking = false;
  // A player driven by a client's inputs is not this machine's player.
  if (!input.remote()) {
    claimInstance(instance, this);
    InputManager::clear();
  }
  const SaveData& saved = ownRecord();
  health = saved.health;
  hunger = saved.hunger;
  thirst = saved.thirst;
  infection = saved.infection;
  // A handler that was not assigned is looked up in the scene; without one the player still gets
  // its stats and input, but no switching of control canvases.
  if (!movementHandler) movementHandler = runtime().findFirst<playerMovementHandler>();
  input.attach(this, movementHandler.get());
  if (!movementHandler) return;
  // Subscribed here, not in start(), because the handler raises these events from its own start().
  movementHandler->onAndroidControls.add(lifetime(), [this] { androidControls(); });
  movementHandler->onPcControls.add(lifetime(), [this] { pcControls(); });
}

void playerController::androidControls() {
  show(defaultAndroidCanvas, true);
  show(carCanvas, false);
}

void playerController::pcControls() {
  show(defaultAndroidCanvas, false);
  show(carCanvas, false);
}

void playerController::start() {
  // The id is kept so that unsubscribeFromDelegates() can end the subscription at death, ahead of
  // the end of this object's lifetime.
  if (EnvoirnmentController::instance)
    underwaterSubscription_ =
        EnvoirnmentController::instance->onUnderwater.add(lifetime(), [this](bool state) { onUnderwater(state); });
  // The player is made from a template, which cannot point into the scene.
  if (!buildScript) buildScript = BuildControlScript::instance;
  setHandsController(defaultAnimator);
  SoundPlayer = get<engine::AudioSource>();
  AttackSound = PunchSound;
  wScript = get<weaponScript>();
  // An assigned weaponManager wins; otherwise it is the weaponScript on this same object, if there
  // is one.
  if (!weaponManager) weaponManager = wScript;
  // This local hides the member of the same name: here `input` is the engine's device service, not
  // the player's NetPlayerInput.
  auto& input = engine::Runtime::current().service<engine::Input>();
  input.cursorLock = engine::CursorLockMode::Locked;
  input.cursorVisible = false;
  // The camera's parent is the node that the movement handler tilts for looking up and down.
  if (firstPersonCamera) upperTorso = firstPersonCamera->parent();
  if (bloodAnim) bloodAnim->play("Idle");
  if (waterFilter) waterFilter->setEnabled(false);
  // The desktop scheme keeps the on-foot touch buttons out of the way unless the player asked for them.
  if (!movementHandler || !movementHandler->androidControls) show(defaultAndroidCanvas, touchControlsShownOnDesktop());
}

void playerController::update() {
  float dt = engine::Time::deltaTime();
  hungerTimer += dt;
  thirstTimer += dt;
  // One point goes every 12 seconds, so a full 100 lasts about 20 minutes; thirst, at 6 seconds,
  // lasts about 10. Once a stat is below 1, each further interval costs 5 health instead.
  if (hungerTimer > hungerInterval) {
    if (hunger < 1) takeDamage(starvingDamage, object().position());
    else modifyHunger(-1);
    hungerTimer = 0;
  }
  if (thirstTimer > thirstInterval) {
    if (thirst < 1) takeDamage(starvingDamage, object().position());
    else modifyThirst(-1);
    thirstTimer = 0;
  }
  // F, the pad's north button and the touch Leave button get the player out. A request made while seated
  // is spent here, so none carries over to get them back in once out.
  if (isDriving) {
    bool leave = input.asked(NetPlayerInput::Request::leaveVehicle);
    input.spend(NetPlayerInput::Request::leaveVehicle);
    input.spend(NetPlayerInput::Request::interact);
    if (leave) StopDriving();
    return;
  }
  // Must come before checkInteraction(), which acts on the `target` and `waterInReach_` set here.
  detectInteractable();
  // `wasBuilding` was recorded by lateUpdate(), so the first frame after building ends still
  // counts as building and its click starts no attack.
  if (!attacking && !isBusy && !wasBuilding) {
    if (!LookLocked) dispatchItemUse();
    checkInteraction();
  }
  if (!LookLocked) onLookProcess.raise();
  // Tested again because the interaction above may have put the player in a seat during this very
  // frame.
  if (!isDriving) onMovementProcess.raise();
}

void playerController::dispatchItemUse() {
  // The blowtorch reads the fire button itself, to stop its flame on release.
  if (std::dynamic_pointer_cast<BlowtorchScript>(equippedItem)) return useBlowtorch();
  if (!isFiring1) return;
  // An empty hand punches. Build items and firearms are passed over here, and anything else gets
  // its use() call on each frame that isFiring1 is set and no action is under way.
  if (!equippedItem) attack();
  else if (!std::dynamic_pointer_cast<BuildItem>(equippedItem) && !std::dynamic_pointer_cast<FirearmItem>(equippedItem))
    equippedItem->use(*this);
}

void playerController::lateUpdate() {
  // The offset widens a single search: with a distance of 20 and an offset of 15, zombies within
  // 35 notice the player this frame, then the distance is back at 20 and the offset at 0. Whatever
  // makes noise has to set it again.
  detectableDist += detectableOffset;
  detectZombies();
  detectableDist -= detectableOffset;
  detectableOffset = 0;
  if (buildScript) wasBuilding = buildScript->isBuilding;
}

void playerController::detectZombies() {
  int sensor = engine::Layers::nameToLayer("Sensor");
  // A missing layer gives a negative index, which must not reach the shift that builds the layer
  // mask below.
  if (sensor < 0) return;
  // only the senses: the ground and every built shape nearby would cost the query far more
  for (engine::Collider* shape : engine::Physics::overlapSphere(object().position(), detectableDist, 1 << sensor)) {
    // The sensor shape may sit on a child, so the tag is checked on the root. A zombie with
    // several sensor shapes in reach is told once for each.
    engine::Object* root = shape->object().root();
    if (root->compareTag("Zombie")) noticePlayer(*root, object());
  }
}

void playerController::onUnderwater(bool state) {
  if (waterFilter) waterFilter->setEnabled(state);
}

void playerController::unsubscribeFromDelegates() {
  if (EnvoirnmentController::instance) EnvoirnmentController::instance->onUnderwater.remove(underwaterSubscription_);
  underwaterSubscription_ = 0;
}

// A revived player left "attacking" could never punch, use an item or get into a car again.
void playerController::onDisable() {
  if (crosshair) crosshair->setEnabled(false);
  attacking = false;
  isBusy = false;
}

void playerController::onDestroy() { unsubscribeFromDelegates(); }

// Refreshes `target`, `waterInReach_` and the prompt together. Water is considered only when no
// interactable is in view, so an object by the shore takes priority over drinking.
engine::Ref<Interactable> playerController::detectInteractable() {
  const engine::Object& eye = firstPersonCamera ? *firstPersonCamera : object();
  Interactable* looked = interaction_aim::interactableInView(eye.position(), eye.forward(), range, interactLayer);
  waterInReach_ = !looked && lookingAtWater();
  if (!looked) {
    if (interactText) {
      interactText->setEnabled(waterInReach_);
      if (waterInReach_) interactText->text = drinkPrompt;
    }
    target = nullptr;
    return target;
  }
  target = looked;
  if (interactText) {
    interactText->setEnabled(true);
    auto* pickup = looked->object().get<ItemScript>();
    // A pickup that carries an item shows the item's title; everything else shows its own
    // interactName.
    interactText->text = pickup && pickup->item ? pickup->item->title : looked->interactName;
  }
  return target;
}

bool playerController::lookingAtWater() const {
  const EnvoirnmentController* environment = EnvoirnmentController::instance.get();
  // Without an environment or a water object there is no surface height to test against, so there
  // is nothing to drink.
  if (!environment || !environment->waterTransform) return false;
  const engine::Object& eye = firstPersonCamera ? *firstPersonCamera : object();
  return interaction_aim::waterInView(eye.position(), eye.forward(), range, environment->waterTransform->position().y,
                                      interactLayer);
}

void playerController::drink() {
  playHands("Use");
  modifyThirst(drinkAmount);
}

void playerController::announcePickup(const Item& item) {
  // Counted before the notice is tested, so a player without that HUD element still has its
  // pickups counted.
  ++pickupsTaken;
  if (pickupNotice) pickupNotice->show("Picked up " + item.title, item.icon);
}

void playerController::checkInteraction() {
  if (!input.asked(NetPlayerInput::Request::interact)) return;
  // Spent even when there is nothing to interact with, so an early press does not trigger on an
  // object that comes into view later.
  input.spend(NetPlayerInput::Request::interact);
  if (!target) {
    if (waterInReach_) drink();
    return;
  }
  target->Interact(object());
  if (interactText) interactText->setEnabled(false);
  // Dropped because the interaction may have removed the object; the next detectInteractable()
  // finds a target afresh.
  target = nullptr;
}

void playerController::showStat(const engine::Ref<engine::ui::StatBar>& bar, int value) {
  if (!bar) return;
  bar->setMaxValue(maxStat);
  bar->setValue(static_cast<float>(value));
}

// Listeners, sound and blood run for every hit, including the fatal one. Health is then floored at
// 0 in the field and the record: 3 health less 5 damage gives -2, which is stored as 0 before
// Die().
void playerController::takeDamage(int dmg, Vec3 origin) {
  health -= dmg;
  onDamaged.raise(origin);
  if (healthBar) healthBar->setValue(static_cast<float>(health));
  if (SoundPlayer && takeDamageSound) SoundPlayer->playOneShot(takeDamageSound);
  if (bloodAnim) bloodAnim->play("Show");
  if (cameraAnim) cameraAnim->play("Shake");
  ownRecord().health = health;
  if (health <= 0) {
    health = 0;
    ownRecord().health = 0;
    Die();
  }
}

void playerController::heal(int amnt) {
  // Only the top is capped: 95 plus 10 gives 100.
  health = std::min(health + amnt, maxStat);
  showStat(healthBar, health);
  ownRecord().health = health;
}

void playerController::modifyHunger(int amnt) {
  // There is no lower bound here. update() takes a point only while hunger is at least 1, which is
  // what stops it at 0; other callers passing a negative amount must mind this themselves. Thirst
  // works the same way.
  hunger = std::min(hunger + amnt, maxStat);
  showStat(hungerBar, hunger);
  ownRecord().hunger = hunger;
}

void playerController::modifyThirst(int amnt) {
  thirst = std::min(thirst + amnt, maxStat);
  showStat(thirstBar, thirst);
  ownRecord().thirst = thirst;
}

void playerController::modifyInfection(int amnt) {
  infection = std::min(infection + amnt, maxStat);
  showStat(infectionBar, infection);
  ownRecord().infection = infection;
}

void playerController::modifyStamina(int amnt) {
  // Unlike the other stats, stamina is not written to the record.
  stamina = std::min(stamina + amnt, maxStat);
  showStat(staminaBar, stamina);
}

void playerController::Die() {
  // The player leaves the vehicle first, while still active and before the death routine starts.
  if (isDriving) StopDriving();
  startRoutine(die());
  unsubscribeFromDelegates();
}

engine::Routine playerController::die() {
  // Waiting for the end of the frame lets the code that dealt the damage finish before the player
  // is laid down.
  co_await engine::endOfFrame();
  // The spawn handler serves this machine's player; a client's is the server's to lay down.
  if (SpawnHandler::instance && !input.remote()) SpawnHandler::instance->KillPlayer();
}

void playerController::EquipItem(std::shared_ptr<Item> item) {
  if (!item) throw std::invalid_argument("no item to equip");
  // Comes first because it resets the animator, attack sound and useLength to bare-handed values,
  // which would otherwise overwrite those set below. The null check precedes it, so a bad call
  // leaves the hand as it was.
  UnequipItem();
  if (!item->animator.empty())
    setHandsController(engine::AssetCatalogue::get().load<engine::AnimatorController>(item->animator));
  equippedItem = item;
  item->holder = &object();
  if (item->go) {
    // The item's `go` is a template: a copy is put in the right hand, or on the player itself when
    // no hand is assigned. UnequipItem() destroys that copy.
    engine::Object* held = engine::instantiate(*item->go, rightHand ? rightHand.get() : &object());
    held->setLocalPosition({});
    held->setLocalRotation(Quat::identity());
    go = held;
    setChildrenLayer(*held, "PlayerEquipped");
  }
  useLength = item->useAnimTime;
  AttackSound = clipAt(item->useSound);
  SaveLoadManager::instance->items.equipItem(item, ownRecord());
  // Played after the controller has been switched, so the state is looked up in the new item's
  // animations.
  playHands("BasicEquip");
  if (equipNotice) equipNotice->show(item->title);
}

// Puts everything EquipItem() changed back to bare hands and does nothing when the hand is already
// empty. The weapon manager is told first, while the held object and equippedItem are still there.
void playerController::UnequipItem() {
  if (!equippedItem) return;
  if (weaponManager) weaponManager->dequipItem();
  if (go) engine::destroy(go.get());
  go = nullptr;
  setHandsController(defaultAnimator);
  equippedItem = nullptr;
  AttackSound = PunchSound;
  damage = handsDamage;
  useLength = 1;
  SaveLoadManager::instance->items.dequipItem(ownRecord());
}

void playerController::setChildrenLayer(engine::Object& goToChange, const std::string& layerName) {
  Optimized::setChildrenLayer(goToChange, layerName);
}

void playerController::setHandsController(const std::shared_ptr<engine::AnimatorController>& controller) {
  // A null controller is ignored, leaving the present animations in place.
  if (handsAnim && controller) handsAnim->setController(controller);
}

void playerController::playHands(const std::string& state) {
  if (handsAnim) handsAnim->play(state);
}

void playerController::ConsumeItem() { startRoutine(consume()); }

// `isBusy` blocks other uses and interactions until the end. The item goes at the halfway point,
// so switching items before then cancels the consumption.
engine::Routine playerController::consume() {
  isBusy = true;
  playHands("Use");
  if (!equippedItem) {
    isBusy = false;
    co_return;
  }
  // Only the item the routine began with is used up: one put in hand meanwhile stays where it is.
  std::shared_ptr<Item> started = equippedItem;
  co_await engine::waitSeconds(useLength * 0.5f);
  if (equippedItem == started) {
    // Removed from the backpack before the hand lets go; `started` keeps the item alive through
    // both steps.
    if (auto* backpack = get<Inventory>()) backpack->clearItem(started);
    UnequipItem();
    lastConsumed = started;
  }
  co_await engine::waitSeconds(useLength * 0.5f);
  isBusy = false;
}
