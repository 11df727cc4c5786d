#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

// The death screen's three ways out, handed to the scene's spawn handler.
class DeathScreen : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> resetButton;
  engine::Ref<engine::ui::Button> reviveButton;
  engine::Ref<engine::ui::Button> menuButton;

  template <class R>
  static void reflect(R& r) {
    r.field("resetButton", &DeathScreen::resetButton)
        .field("reviveButton", &DeathScreen::reviveButton)
        .field("menuButton", &DeathScreen::menuButton);
  }

  void awake() override;
};
