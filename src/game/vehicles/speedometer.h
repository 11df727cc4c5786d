#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

// The speed of the car the player drives, in km/h, shown only while driving.
class Speedometer : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> text;

  template <class R>
  static void reflect(R& r) {
    r.field("text", &Speedometer::text);
  }

  void lateUpdate() override;
};
