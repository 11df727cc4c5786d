#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/vehicles/vehicle_controller.h"
#include "engine/ui/stat_bar.h"

// The touch driving panel: its on-screen controls feed the driven vehicle's touch inputs, and its
// bar shows the vehicle's health.
class CarUiControl : public engine::Behaviour {
 public:
  engine::Ref<engine::VehicleController> carScript;
  engine::Ref<engine::ui::StatBar> healthBar;

  template <class R>
  static void reflect(R& r) {
    r.field("carScript", &CarUiControl::carScript).field("healthBar", &CarUiControl::healthBar);
  }

  void CarAccelForward(float amount);
  void CarAccelBack(float amount);
  void CarSteer(float amount);
  void CarHandBrake(bool HBrakeing);
};
