/*
 * Runs the held gun frame by frame. Equipping stores the camera's resting place, resets the state
 * of the last gun and mounts the attachments; each update then works out the spread, gives back
 * the right to shoot, handles input and eases the zoom. Shooting and reloading both clear
 * canShoot, which update restores after the shot interval and the reload routine after its wait.
 * Aiming moves the camera onto the gun's sight, so it has to be moved back before that sight is
 * replaced. Changes of ammunition are copied to the gun's record and to the display.
 */
#include "game/combat/weapon_script.h"

#include <algorithm>
#include <string>

#include "common/random.h"
#include "engine/app/preferences.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/ui_system.h"
#include "game/combat/attachment_point_script.h"
#include "game/combat/effect_pool.h"
#include "game/combat/hits.h"
#include "game/combat/sight.h"
#include "game/combat/sounds.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inventory.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement_handler.h"
#include "game/zombies/zombie_brain.h"

namespace {
// The two helpers accept an unset reference and do nothing, so the display parts and models passed
// to them are optional.
void setCanvas(const engine::Ref<engine::ui::Canvas>& canvas, bool shown) {
  if (canvas) canvas->setEnabled(shown);
}
void setObject(const engine::Ref<engine::Object>& object, bool shown) {
  if (object) object->setActive(shown);
}
engine::ui::UiSystem* ui() { return engine::Runtime::current().findService<engine::ui::UiSystem>(); }
bool pointerOverUi() { return ui() && ui()->isPointerOverUi(); }
}  // namespace

// Looks the player up when it is not cached yet, so equipping also works before start has run.
playerController& weaponScript::owner() {
  if (!player) player = get<playerController>();
  if (!player) throw std::logic_error("the firearm handler sits on an object without a player");
  return *player;
}

void weaponScript::start() {
  player = get<playerController>();
  movementHandler = get<playerMovementHandler>();
  setObject(reloadButton, false);
  // The sensitivity found here is what unAim puts back, so a later change made only in the
  // movement handler lasts until the next unAim.
  if (movementHandler) sensitivity = movementHandler->sensitivity;
  if (playerCam_Component) authoredFov_ = playerCam_Component->fieldOfView;
  readFieldOfView();
}

// The revision is noted first so that adjustFov calls this again only after a preference changes.
// A choice of 0 keeps the camera's own value, 130 is cut to 110 and 30 is raised to 60. Without a
// camera defaultFov stays as it was.
void weaponScript::readFieldOfView() {
  preferencesRead_ = engine::Preferences::revision();
  if (authoredFov_ <= 0) return;
  float chosen = engine::Preferences::getFloat(fieldOfViewPref);
  defaultFov = chosen == 0 ? authoredFov_ : std::clamp(chosen, minFieldOfView, maxFieldOfView);
}

void weaponScript::onDisable() {
  if (object().activeInHierarchy()) return;  // only this behaviour was switched off: its routines go on
  setObject(muzzle, false);
  // The magazines were already swapped before the reload's wait, so only the two flags are left to
  // restore.
  if (isReloading) {
    isReloading = false;
    canShoot = true;
  }
}

// The camera must be at rest when this runs: the parent and position stored here are what unAim
// returns it to, so a gun still aimed has to be lowered first. A null item changes nothing.
void weaponScript::equipItem(std::shared_ptr<FirearmItem> item) {
  if (!item) return;
  playerController& hero = owner();
  playerCam = hero.firstPersonCamera;
  if (playerCam) {
    playerCamParent = playerCam->parent();
    initialCamPos = playerCam->localPosition();
  }
  setObject(crossHair, false);
  setCanvas(dinamycCrosshair, true);
  if (hero.go && weaponParent) {
    hero.go->setParent(weaponParent.get(), false);
    hero.go->setLocalPosition({});
    hero.go->setLocalRotation(Quat::identity());
  }
  isSilenced = false;
  recoilModifier = 1;
  attachmentGOs = {};
  sightPoint = nullptr;
  muzzle = hero.go ? hero.go->find("Gun/Muzzle") : nullptr;
  setObject(muzzle, false);
  setObject(reloadButton, true);
  // Has to be set before the calls below, since updateAmmoUI, spawnAttachments and syncSave all
  // return at once without a current weapon.
  currentWeapon = std::move(item);
  setCanvas(ammoDisplay, true);
  updateAmmoUI();
  if (!currentWeapon->availableAttachments.empty()) spawnAttachments();
  // A gun without attachment slots aims through the sight marker of its own model.
  if (!sightPoint && hero.go)
    if (auto* marker = hero.go->getInChildren<sight>(true)) sightPoint = &marker->object();
  lastMag = 0;
  syncSave();
  currentRecoil = currentWeapon->bulletSpread;
}

void weaponScript::dequipItem() {
  // unAim switches the dynamic crosshair on, so it has to run before the line that hides it.
  if (currentWeapon) unAim();
  setObject(reloadButton, false);
  setObject(crossHair, true);
  setCanvas(dinamycCrosshair, false);
  currentWeapon = nullptr;
  setCanvas(ammoDisplay, false);
}

engine::Object* weaponScript::attachmentPoints() const {
  return player && player->go ? player->go->find("Gun/Attachments") : nullptr;
}

// Rebuilds everything the attachments affect from the gun's list: old models are destroyed, the
// recoil factor and silencing start from neutral, and each attachment is mounted at the points
// marked with its type. The default sight fills in when no sight was mounted.
void weaponScript::spawnAttachments() {
  if (!currentWeapon) return;
  // The camera rides on the sight while aiming: take it off before the sight is replaced.
  bool wasAiming = isAiming;
  if (wasAiming) unAim();
  engine::Object* points = attachmentPoints();
  recoilModifier = 1;
  // Counted afresh from what is mounted, so taking the silencer off quiets the gun no more.
  isSilenced = false;
  for (auto slot : currentWeapon->availableAttachments) destroySpawned(slot);
  bool sightMounted = false;
  for (const auto& attachment : currentWeapon->attachedAttachments) {
    if (!attachment) continue;
    if (attachment->type == FirearmItem::attachmentTypes::silencer) isSilenced = true;
    // Factors multiply: 0.8 and 0.5 together leave 0.4 of the spread. This and the silencer count
    // even if the gun model has no attachment node to mount on.
    recoilModifier *= attachment->recoilModifier;
    if (!points) continue;
    for (engine::Object* point : points->children())
      if (auto* marker = point->get<attachmentPointScript>(); marker && marker->type == attachment->type) {
        mount(*attachment, *point);
        if (attachment->type == FirearmItem::attachmentTypes::sight) sightMounted = true;
      }
  }
  if (!sightMounted && points && currentWeapon->defaultSights)
    for (engine::Object* point : points->children())
      if (auto* marker = point->get<attachmentPointScript>();
          marker && marker->type == FirearmItem::attachmentTypes::sight)
        mount(*currentWeapon->defaultSights, *point);
  if (!sightPoint && player->go)
    if (auto* marker = player->go->getInChildren<sight>(true)) sightPoint = &marker->object();
  if (sightPoint) sightPoint->setLocalPosition(sightPoint->localPosition() + sightOffset);
  if (wasAiming) Aim();
}

void weaponScript::mount(const AttachmentItem& attachment, engine::Object& point) {
  if (!attachment.go) return;
  engine::Object* spawned = engine::instantiate(*attachment.go, &point);
  spawned->setLocalPosition({});
  spawned->setLocalRotation(Quat::identity());
  // The slot's number is the index, which lets destroySpawned find the model again when the
  // attachments change.
  attachmentGOs[static_cast<std::size_t>(attachment.type)] = spawned;
  owner().setChildrenLayer(*spawned, "PlayerEquipped");
  if (attachment.type != FirearmItem::attachmentTypes::sight) return;
  if (auto* marker = spawned->getInChildren<sight>(true)) {
    sightPoint = &marker->object();
    sightPoint->setLocalPosition(sightPoint->localPosition() + sightOffset);
  }
}

void weaponScript::destroySpawned(FirearmItem::attachmentTypes slot) {
  auto index = static_cast<std::size_t>(slot);
  if (index >= attachmentGOs.size()) return;
  if (attachmentGOs[index]) engine::destroy(attachmentGOs[index].get());
  attachmentGOs[index] = nullptr;
}

void weaponScript::clearAttachment(FirearmItem::attachmentTypes slot) {
  destroySpawned(slot);
  // What is left mounted decides the sound, the spread and the sight (the default one when the sight came off).
  spawnAttachments();
}

// Needs a current weapon, which update checks first. A gun spread of 20 plus one kick of 10, with
// an attachment factor of 0.5 and a pace of 2, gives 30 * 0.5 * 2 = 30.
float weaponScript::getTargetRecoil() const {
  float pace = movementHandler ? movementHandler->recoilMultiplier : 1;
  return (currentWeapon->bulletSpread + shootingOffset) * recoilModifier * pace;
}

void weaponScript::goTowardsTargetRecoil() { currentRecoil = targetRecoil; }

void weaponScript::update() {
  if (currentWeapon) {
    float dt = engine::Time::deltaTime();
    targetRecoil = getTargetRecoil();
    goTowardsTargetRecoil();
    // The crosshair is twice the spread within its limits: 30 gives 60, while 5 would give 10 and
    // is raised to 20.
    size = std::clamp(currentRecoil * 2, minCrosshair, maxCrosshair);
    if (crosshairSize) crosshairSize->sizeDelta = {size, size};
    lastShot += dt;
    // The rate is in shots per second, so 10 means a wait of 0.1 s; a rate of 0 or less counts as
    // 1, which keeps the division valid. A reload holds the gun back however long ago the last
    // shot was.
    if (lastShot >= 1.0f / static_cast<float>(std::max(currentWeapon->rateOfFire, 1)) && !isReloading) {
      canShoot = true;
      // Recovery starts only once the gun is ready. With automatic fire held at 60 frames per
      // second, a shot adds 10 and the one ready frame before the next takes off 150 / 60 = 2.5,
      // so the spread grows; after the trigger is let go it drains quickly.
      if (shootingOffset > 0) shootingOffset -= kickRecovery * dt;
      else if (shootingOffset < 0) shootingOffset = 0;
    }
    processInput();
  }
  setCanvas(ammoDisplay, currentWeapon != nullptr);
  // Pins the view to the sight in each frame of aiming, undoing any shift of the camera's local
  // position.
  if (isAiming && playerCam) playerCam->setLocalPosition({});
  // Also without a gun: the chosen field of view holds for bare hands too.
  adjustFov();
}

void weaponScript::processInput() {
  using Request = NetPlayerInput::Request;
  NetPlayerInput& input = owner().input;
  // A request stays pending until it is spent, so each one is spent where it is acted on;
  // otherwise one press would repeat in the next frame. Reloading is outside the pointer check
  // below and works over the interface too.
  if (input.asked(Request::reload)) {
    input.spend(Request::reload);
    Reload();
  }
  // The pointer over this machine's interface has nothing to do with a client's buttons.
  if (input.remote() || !pointerOverUi()) {
    if (input.asked(Request::aim)) {
      if (isAiming) unAim();
      else Aim();
      input.spend(Request::aim);
    }
    if (canShoot) {
      switch (currentWeapon->fireMode) {
        case FirearmItem::shootMode::auto_:
          if (input.firing()) shoot();
          break;
        case FirearmItem::shootMode::semi:
          // A press made before the gun was ready waits here until it is, unless the button was let go.
          if (input.asked(Request::fire)) {
            input.spend(Request::fire);
            shoot();
          }
          break;
        case FirearmItem::shootMode::single: break;
      }
    }
  }
}

void weaponScript::adjustFov() {
  if (!playerCam_Component) return;
  if (preferencesRead_ != engine::Preferences::revision()) readFieldOfView();
  // Aiming keeps the same zoom ratio for any chosen view: with an authored 70, a chosen 105 and an
  // aimFov of 40, the target is 40 * 105 / 70 = 60.
  float wanted = isAiming && authoredFov_ > 0 ? aimFov * defaultFov / authoredFov_ : defaultFov;
  if (playerCam_Component->fieldOfView == wanted) return;
  // Each frame covers a fifth of what is left: from 70 towards 40 the view goes to 64, then 59.2.
  // The weapon camera eases from its own value to the same target.
  playerCam_Component->fieldOfView += (wanted - playerCam_Component->fieldOfView) * fovEase;
  if (weaponCam_Component) weaponCam_Component->fieldOfView += (wanted - weaponCam_Component->fieldOfView) * fovEase;
}

void weaponScript::shoot() {
  if (!currentWeapon || !canShoot) return;
  auto& magazine = currentWeapon->currentMag;
  // An empty or missing magazine ends the call before any state changes, so the gun stays ready
  // and makes no sound.
  if (!magazine || magazine->currentAmmo < 1) return;
  playerController& hero = owner();
  // Both are needed: update hands canShoot back only after lastShot has grown past the shot
  // interval again.
  canShoot = false;
  lastShot = 0;
  shootingOffset += shotKick;
  if (soundPlayer) {
    soundPlayer->clip = isSilenced ? silencerShoot : clipAt(currentWeapon->useSound);
    soundPlayer->play();
  }
  float noise = silencedNoise;
  if (!isSilenced) {
    startRoutine(showMuzzle());
    noise = shotNoise;
  }
  hero.detectableOffset += noise;
  if (hero.cameraAnim) hero.cameraAnim->play("Recoil");

  const engine::Object& eye = playerCam ? *playerCam : object();
  Vec3 direction = eye.forward() * range;
  if (!isAiming) {
    // The offset is applied to a vector 300 long, so a recoil of 40 gives up to 2 units on an
    // axis, roughly 0.4 degrees. Aimed shots skip it and go straight along the view.
    float spread = currentRecoil / 20;
    direction.x += Random::range(-spread, spread);
    direction.y += Random::range(-spread, spread);
  }
  engine::RaycastHit landed;
  if (engine::Physics::raycast(eye.position(), direction, landed, range, layermask)) hit(landed);
  // The round is taken off before the two calls below, which copy the count to the record and the
  // text.
  magazine->currentAmmo -= 1;
  syncSave();
  updateAmmoUI();
}

void weaponScript::hit(const engine::RaycastHit& landed) {
  playerController& hero = owner();
  // A zombie takes the damage and bleeds; the return keeps bullet holes and debris for other
  // surfaces.
  if (ZombieBrain* zombie = zombieHitBy(landed)) {
    zombie->takeDamage(currentWeapon->damage, hero.object().position());
    if (hero.bloodParticles) effectPool::spawn(*hero.bloodParticles, landed.point, Quat::lookRotation(landed.normal), bloodSeconds);
    hero.showCrosshair();
    return;
  }
  // The hole is lifted slightly along the surface normal so the two do not flicker through each
  // other, and it is parented to what was hit so it moves along with it.
  if (bulletholeTemplate)
    bulletHole = effectPool::spawn(*bulletholeTemplate, landed.point + landed.normal * floatInFrontOfWall,
                                   Quat::lookRotation(landed.normal), bulletHoleSeconds, landed.gameObject());
  if (auto debris = hero.debrisFor(landed)) hero.spawnDebris(*debris, landed);
}

engine::Routine weaponScript::showMuzzle() {
  // Keeps its own reference, because equipping another gun during the wait replaces muzzle and the
  // old flash would stay lit.
  engine::Ref<engine::Object> flash = muzzle;
  setObject(flash, true);
  co_await engine::waitSeconds(muzzleSeconds);
  setObject(flash, false);
}

// Collects the backpack magazines that share the title of the gun's own type and still hold
// rounds. Aiming ends even when none is found, and in that case nothing else happens.
void weaponScript::Reload() {
  if (isAiming) unAim();
  auto* backpack = get<Inventory>();
  if (!currentWeapon || !currentWeapon->mag || !backpack) return;
  compatibleMags.clear();
  for (const auto& item : backpack->items)
    if (auto magazine = std::dynamic_pointer_cast<MagazineItem>(item);
        magazine && magazine->title == currentWeapon->mag->title && magazine->currentAmmo != 0)
      compatibleMags.push_back(magazine);
  if (!compatibleMags.empty()) startRoutine(reloadAnimation());
}

engine::Routine weaponScript::reloadAnimation() {
  if (soundPlayer) {
    soundPlayer->clip = reloadSfx;
    soundPlayer->play();
  }
  canShoot = false;
  isReloading = true;
  // Reloads step through the matching magazines instead of always taking the first: with three
  // found, a lastMag of 3 wraps to 0. The list was filled before the old magazine goes back to the
  // backpack, so the one being removed is not among the choices.
  if (lastMag >= static_cast<int>(compatibleMags.size())) lastMag = 0;
  // Held across the wait, both to keep the gun alive and to tell afterwards whether it is still
  // the one in hand.
  std::shared_ptr<FirearmItem> gun = currentWeapon;
  Inventory& backpack = *get<Inventory>();
  // A full backpack refuses the old magazine, which is then lost; the new one is taken all the same.
  if (gun->currentMag) backpack.addItem(gun->currentMag);
  auto next = compatibleMags[static_cast<std::size_t>(lastMag)];
  backpack.clearItem(next);
  gun->currentMag = next;
  // The record follows the swap at once, so a save during the wait never holds the old magazine twice.
  syncSave();
  owner().playHands("Reload");
  co_await engine::waitSeconds(reloadSeconds);
  lastMag += 1;
  // A gun put away meanwhile is left as it is.
  if (currentWeapon == gun) {
    updateAmmoUI();
    syncSave();
  }
  // Outside the check above on purpose: the flags belong to the handler, so they must be released
  // even when the gun has changed.
  canShoot = true;
  isReloading = false;
}

// Called while already aiming or during a reload, it lowers the gun instead. Without a camera or a
// sight point it does nothing.
void weaponScript::Aim() {
  if (isAiming || isReloading) {
    unAim();
    return;
  }
  if (!playerCam || !sightPoint) return;
  // Parenting the camera to its own descendant would close a loop in the object tree.
  if (sightPoint->isChildOf(playerCam.get())) {
    engine::Log::warning("Cannot aim: the gun is held under the camera that would move onto its sight");
    return;
  }
  isAiming = true;
  playerController& hero = owner();
  if (hero.handsAnim) hero.handsAnim->setBool("isAiming", true);
  if (hero.cameraAnim) hero.cameraAnim->setBool("isAiming", true);
  if (movementHandler) movementHandler->sensitivity = aimSensitivity;
  setCanvas(dinamycCrosshair, false);
  playerCam->setParent(sightPoint.get(), false);
  playerCam->setLocalPosition({});
  playerCam->setLocalEulerAngles({});
  // A sight marker inside a scaled model must not squash the view.
  Vec3 scale = sightPoint->lossyScale();
  // A sight at world scale 0.5 gives the camera a local scale of 2, which cancels out to 1.
  playerCam->setLocalScale({1 / scale.x, 1 / scale.y, 1 / scale.z});
}

// Puts the camera back under the parent and at the position stored by equipItem, and restores the
// normal sensitivity. It does not check isAiming, so calling it with the gun already lowered just
// sets the resting state again.
void weaponScript::unAim() {
  isAiming = false;
  playerController& hero = owner();
  if (hero.handsAnim) hero.handsAnim->setBool("isAiming", false);
  if (hero.cameraAnim) hero.cameraAnim->setBool("isAiming", false);
  if (movementHandler) movementHandler->sensitivity = sensitivity;
  setCanvas(dinamycCrosshair, true);
  if (!playerCam) return;
  if (playerCamParent) playerCam->setParent(playerCamParent.get(), false);
  playerCam->setLocalPosition(initialCamPos);
  playerCam->setLocalEulerAngles({});
  playerCam->setLocalScale(Vec3::one());
}

void weaponScript::updateAmmoUI() {
  if (!currentWeapon) return;
  // The hotbar cell of the gun shows its rounds too.
  if (auto* hands = get<HandsManager>()) hands->UpdateUI();
  if (!ammoText) return;
  const auto& magazine = currentWeapon->currentMag;
  ammoText->text = magazine ? std::to_string(magazine->currentAmmo) + "/" + std::to_string(magazine->ammoCapcity) : "0/0";
}

// Links the magazine's record to the gun's record and copies the round count. A record that is
// absent or of another type casts to null and its part is skipped. Without a magazine in the gun
// nothing is written.
void weaponScript::syncSave() {
  if (!currentWeapon || !currentWeapon->currentMag) return;
  const auto& magazine = currentWeapon->currentMag;
  auto record = std::dynamic_pointer_cast<FirearmItemData>(currentWeapon->data);
  auto magRecord = std::dynamic_pointer_cast<MagItemData>(magazine->data);
  if (record) record->magItem = magRecord;
  if (magRecord) magRecord->currentAmmo = magazine->currentAmmo;
}
