#pragma once
#include "engine/core/behaviour.h"

// Desktop and gamepad controls, through the player's bindings, that have no key in the touch design: the mouse buttons and triggers
// fire and aim as the touch fire and aim buttons do, the pad's buttons make the touch buttons'
// requests, a stick pushed fully sprints, and Escape or Start opens the pause panel. The hotbar's two
// cells, tapped on a touch screen, are the keys 1 and 2 and the pad's d-pad left and right.
class DesktopControls : public engine::Behaviour {
 public:
  // A stick pushed at least this far sprints.
  static constexpr float sprintPush = 0.95f;

  void update() override;
  void onDisable() override;

 private:
  void readMouse();
  // The face buttons are the inventory screen's while it is open.
  void readGamepad(bool inventoryOpen);
  // Takes the item of hotbar cell 0 or 1 in hand, as tapping the cell does.
  static void useHotbarCell(int cell);

  bool firingByPad_ = false;
  bool aimingByPad_ = false;
  bool sprintingByStick_ = false;
};
