/*
 * Refreshes the speed text after the frame's updates, and disables it when the player drives
 * nothing that has a physics body.
 */
#include "game/vehicles/speedometer.h"

#include <cmath>
#include <string>

#include "game/player/player_controller.h"
#include "game/vehicles/vehicle_script.h"

void Speedometer::lateUpdate() {
  if (!text) return;
  const playerController* player = playerController::instance.get();
  const VehicleScript* vehicle =
      player && player->isDriving && player->currentVehicle ? player->currentVehicle->get<VehicleScript>() : nullptr;
  text->setEnabled(vehicle && vehicle->rb);
  // The factor turns metres per second into km/h: 10 becomes "36 km/h".
  if (vehicle && vehicle->rb) text->text = std::to_string(std::lround(vehicle->rb->speed() * 3.6f)) + " km/h";
}
