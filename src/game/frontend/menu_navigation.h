#pragma once
#include <vector>

#include "common/color.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

// Keyboard and gamepad navigation of a menu panel's controls (buttons, sliders and drop-downs under this
// object): the arrow keys, Tab, the d-pad and the left stick move between them, Return, Space or the south
// button presses a button or steps a drop-down, Left and Right move a slider or a drop-down, and Escape or
// the east button presses `backButton`. Of several panels shown at once,
// the one shown last takes the keys, so a dialog over a list has them.
class MenuNavigation : public engine::Behaviour {
 public:
  // A slider moves by this share of its range a press.
  static constexpr float sliderStep = 0.05f;

  engine::Ref<engine::ui::Button> backButton;
  Color selectedColor{1.0f, 0.82f, 0.35f, 1};
  Color selectedLabelColor{0.1f, 0.08f, 0.05f, 1};

  template <class R>
  static void reflect(R& r) {
    r.field("backButton", &MenuNavigation::backButton)
        .field("selectedColor", &MenuNavigation::selectedColor)
        .field("selectedLabelColor", &MenuNavigation::selectedLabelColor);
  }

  void onEnable() override;
  void onDisable() override;
  void update() override;

  engine::Behaviour* selected() const { return selected_.get(); }
  void select(engine::Behaviour* control);

 private:
  std::vector<engine::Behaviour*> controls() const;
  void move(int step);
  // Left or Right on the selected control; false when it does not take them.
  bool adjust(int step);
  void press();
  bool hasKeys() const;

  engine::Ref<engine::Behaviour> selected_;
  Color selectedWas_, labelWas_;
  long shownAt_ = 0;
  int stickX_ = 0, stickY_ = 0;  // where the left stick was pushed last frame: -1, 0 or 1
};
