#pragma once
#include "engine/core/behaviour.h"

// A button that goes back to the main menu.
class mainMenuButton : public engine::Behaviour {
 public:
  static constexpr const char* menuScene = "MainMenu";

  void awake() override;
  void goToMenu();
};
