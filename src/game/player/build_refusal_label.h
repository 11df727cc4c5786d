#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

// Under the crosshair while building: why the red projection may not be placed.
class BuildRefusalLabel : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> text;

  template <class R>
  static void reflect(R& r) {
    r.field("text", &BuildRefusalLabel::text);
  }

  void lateUpdate() override;
};
