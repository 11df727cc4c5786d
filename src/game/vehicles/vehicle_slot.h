#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

// One entry of the creative vehicle menu: puts a fresh, unrecorded copy of its template in front of
// the player.
class VehicleSlot : public engine::Behaviour {
 public:
  static constexpr float spotAhead = 5;

  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::Object> vehicleGo;

  template <class R>
  static void reflect(R& r) {
    r.field("nameText", &VehicleSlot::nameText).field("vehicleGo", &VehicleSlot::vehicleGo);
  }

  void awake() override;
  void updateData(engine::Object& newVehicle);
  void spawnVehicle();
};
