/*
 * Passes touch input on to the car's script and drops it while no car is set. Forward and back are
 * separate fields, so neither overwrites the other.
 */
#include "game/vehicles/car_ui_control.h"

void CarUiControl::CarAccelForward(float amount) {
  if (carScript) carScript->accelForward = amount;
}

void CarUiControl::CarAccelBack(float amount) {
  if (carScript) carScript->accelBack = amount;
}

void CarUiControl::CarSteer(float amount) {
  if (carScript) carScript->steering = amount;
}

void CarUiControl::CarHandBrake(bool HBrakeing) {
  if (carScript) carScript->handBrake = HBrakeing;
}
