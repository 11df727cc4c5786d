// The player's side of getting into and out of a vehicle.
#include "engine/assets/catalogue.h"
#include "engine/physics/character_controller.h"
#include "game/items/item.h"
#include "game/player/player_controller.h"
#include "game/player/camera_follow_script.h"
#include "game/player/input_manager.h"
#include "game/vehicles/car_ui_control.h"
#include "game/vehicles/vehicle_script.h"

namespace {

// The touch scheme is the one that shows the on-foot touch canvas.
bool touchControls(const playerController& p) { return p.defaultAndroidCanvas && p.defaultAndroidCanvas->activeSelf(); }

// The capsule is off while the player sits in a vehicle and on again after leaving. A player
// without a CharacterController is left as is.
void setCapsuleCollision(engine::Object& player, bool on) {
  if (auto* capsule = player.get<engine::CharacterController>()) capsule->setDetectCollisions(on);
}

}  // namespace

// Seats the player and switches animations, camera and controls to driving. An object without a
// VehicleScript is refused before any state changes.
void playerController::startDriving(engine::Object& vehicle) {
  VehicleScript* v = vehicle.get<VehicleScript>();
  if (!v) return;
  // Read now, because the on-foot canvas that answers this is hidden further down.
  bool touch = touchControls(*this);
  InputManager::justLeftCar = false;  // a Leave pressed on foot is no request to leave this car
  v->startDriving();
  // The bar is handed over before updateSmoke, which fills it; the other way round it would show
  // old values until the vehicle's health next changed.
  v->healthBar = carUi ? carUi->healthBar : engine::Ref<engine::ui::StatBar>();
  v->updateSmoke();
  engine::Object& self = object();
  if (!v->seats.empty() && v->seats[0]) {
    // With the seat as parent and a zero local pose, the player sits exactly on the seat and moves
    // with the vehicle.
    self.setParent(v->seats[0].get(), false);
    self.setLocalPosition({});
    self.setLocalRotation(Quat::identity());
  }
  setCapsuleCollision(self, false);
  isDriving = true;
  currentVehicle = &vehicle;
  if (thirdpersCam) {
    thirdpersCam->setActive(true);
    // The camera is detached so that it does not move rigidly with the seated player; the follow
    // script steers it from here.
    thirdpersCam->setParent(nullptr);
    thirdpersCam->setPosition(self.position());
  }
  if (mainCanvas) mainCanvas->setParent(nullptr);
  if (handsAnim) {
    handsAnim->setController(defaultAnimator);
    handsAnim->play("DriveHands");
  }
  if (legsAnim) legsAnim->play("Drive");
  if (thirdpersCam)
    if (auto* follow = thirdpersCam->get<CameraFollowScript>()) {
      follow->target = v->cameraTarget;
      follow->setEnabled(true);
    }
  if (firstPersonCamera) firstPersonCamera->setActive(false);
  if (v->vc) {
    v->vc->activeControl = true;
    if (touch) {
      v->vc->controlMode = engine::VehicleControlMode::Touch;
      if (defaultAndroidCanvas) defaultAndroidCanvas->setActive(false);
      if (carCanvas) carCanvas->setActive(true);
      if (carUi) carUi->carScript = v->vc;
    }
  }
}

Vec3 playerController::leavingPosition() const {
  const engine::Object* vehicle = currentVehicle.get();
  const VehicleScript* v = vehicle ? vehicle->get<VehicleScript>() : nullptr;
  return v && v->exitPoint ? v->exitPoint->position() : object().position();
}

void playerController::StopDriving() {
  // The on-foot canvas was hidden when driving began, so the active car canvas is what now tells
  // that touch is in use.
  bool touch = carCanvas && carCanvas->activeSelf();
  isDriving = false;
  engine::Object& self = object();
  engine::Object* vehicle = currentVehicle.get();
  // A wreck whose explosion has finished has no script: the player leaves from the seat.
  VehicleScript* v = vehicle ? vehicle->get<VehicleScript>() : nullptr;
  if (v) {
    v->stopDriving();
    // This must come before `currentVehicle` is cleared, since leavingPosition finds the exit
    // point through it.
    self.setPosition(leavingPosition());
    if (v->vc) v->vc->activeControl = false;
  }
  if (mainCanvas) mainCanvas->setParent(&self, false);
  // Lets go of the shared bar, so later damage to the parked car no longer shows on it.
  if (v) v->healthBar = nullptr;
  if (thirdpersCam) {
    thirdpersCam->setParent(&self);
    thirdpersCam->setActive(false);
  }
  if (equippedItem && handsAnim && !equippedItem->animator.empty())
    handsAnim->setController(engine::AssetCatalogue::get().load<engine::AnimatorController>(equippedItem->animator));
  if (handsAnim) handsAnim->play("Idle");
  if (legsAnim) legsAnim->play("Idle");
  // The world position is kept across the unparenting. Of the rotation only the yaw stays, so the
  // player stands upright after leaving a tilted car: angles of (10, 75, 30) become (0, 75, 0).
  Vec3 at = self.position();
  self.setParent(nullptr);
  self.setPosition(at);
  self.setRotation(Quat::euler(0, self.eulerAngles().y, 0));
  setCapsuleCollision(self, true);
  if (v) {
    v->driver = nullptr;
    v->hasDriver = false;
  }
  currentVehicle = nullptr;
  if (firstPersonCamera) firstPersonCamera->setActive(true);
  if (touch) {
    if (defaultAndroidCanvas) defaultAndroidCanvas->setActive(true);
    if (carCanvas) carCanvas->setActive(false);
  }
}
