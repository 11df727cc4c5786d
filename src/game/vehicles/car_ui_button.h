#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "game/vehicles/car_ui_control.h"

enum class CarControl { Forward, Back, Left, Right, HandBrake, Leave };
template <>
struct engine::EnumNames<CarControl> {
  static constexpr std::array<std::string_view, 6> names{"Forward", "Back", "Left", "Right", "HandBrake", "Leave"};
};

// One button of the touch driving panel: held, it feeds its control to the panel; let go, it stops.
class CarUiButton : public engine::Behaviour {
 public:
  engine::Ref<CarUiControl> panel;
  CarControl control = CarControl::Forward;

  template <class R>
  static void reflect(R& r) {
    r.field("panel", &CarUiButton::panel).field("control", &CarUiButton::control);
  }

  void awake() override;

 private:
  void hold(bool down);
};
