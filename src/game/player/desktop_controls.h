#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/input/key.h"
#include "engine/ui/text.h"

// Desktop and gamepad controls, through the player's bindings, that have no key in the touch design: the mouse buttons and triggers
// fire and aim as the touch fire and aim buttons do, the pad's buttons make the touch buttons'
// requests, a stick pushed fully sprints, and Escape or Start opens the pause panel. The hotbar's two
// cells, tapped on a touch screen, are the keys 1 and 2 and the pad's d-pad left and right.
// Tab frees the pointer without covering the screen, so the mouse reaches the creative panels and the
// touch buttons (moving it no longer turns the view); Tab again takes it back for looking.
class DesktopControls : public engine::Behaviour {
 public:
  // A stick pushed at least this far sprints.
  static constexpr float sprintPush = 0.95f;
  static constexpr engine::Key pointerKey = engine::Key::Tab;

  // Names the pointer key where it has something to reach: in a creative world or with the touch buttons shown.
  engine::Ref<engine::ui::Text> pointerHint;

  template <class R>
  static void reflect(R& r) {
    r.field("pointerHint", &DesktopControls::pointerHint);
  }

  void update() override;
  void onDisable() override;

 private:
  void readMouse();
  // The face buttons are the inventory screen's while it is open.
  void readGamepad(bool inventoryOpen);
  // Takes the item of hotbar cell 0 or 1 in hand, as tapping the cell does.
  static void useHotbarCell(int cell);
  void togglePointer();
  void showPointerHint();

  bool firingByPad_ = false;
  bool aimingByPad_ = false;
  bool sprintingByStick_ = false;
};
