#pragma once
#include "engine/core/behaviour.h"

// Desktop and gamepad controls that have no key in the touch design: the mouse buttons and triggers
// fire and aim as the touch fire and aim buttons do, the pad's buttons make the touch buttons'
// requests, a stick pushed fully sprints, and Escape or Start opens the pause panel.
class DesktopControls : public engine::Behaviour {
 public:
  // A stick pushed at least this far sprints; a trigger pressed this far counts as held.
  static constexpr float sprintPush = 0.95f;
  static constexpr float triggerPress = 0.5f;

  void update() override;
  void onDisable() override;

 private:
  void readMouse();
  // The face buttons are the inventory screen's while it is open.
  void readGamepad(bool inventoryOpen);

  bool firingByPad_ = false;
  bool aimingByPad_ = false;
  bool sprintingByStick_ = false;
};
