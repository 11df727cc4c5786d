/*
 * Connects a menu button to the creation of a vehicle: awake hooks the click, updateData sets the
 * template and label, and a click without a template or player does nothing.
 */
#include "game/vehicles/vehicle_slot.h"

#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/ui/button.h"
#include "game/player/player_controller.h"

void VehicleSlot::awake() {
  if (auto* button = get<engine::ui::Button>()) button->onClick.add(lifetime(), [this] { spawnVehicle(); });
}

void VehicleSlot::updateData(engine::Object& newVehicle) {
  vehicleGo = &newVehicle;
  if (nameText) nameText->text = newVehicle.name();
}

void VehicleSlot::spawnVehicle() {
  if (!playerController::instance || !vehicleGo) return;
  const engine::Object& player = playerController::instance->object();
  Vec3 spot = player.position() + player.forward() * spotAhead;
  engine::RaycastHit hit;
  // Searches from 4 units above the spot to 26 below it; without a hit the spot is used unchanged.
  if (engine::Physics::raycast(spot + Vec3{0, 4, 0}, Vec3::down(), hit, 30, -1)) spot = hit.point;
  engine::instantiate(*vehicleGo, spot, Quat::identity());
}
