#pragma once
#include <vector>

#include "common/color.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

// Keyboard navigation of a menu panel's buttons: the arrow keys and Tab move between the active buttons
// under this object, Return or Space presses the selected one, and Escape presses `backButton`. Of
// several panels shown at once, the one shown last takes the keys, so a dialog over a list has them.
class MenuNavigation : public engine::Behaviour {
 public:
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

  engine::ui::Button* selected() const { return selected_.get(); }
  void select(engine::ui::Button* button);

 private:
  std::vector<engine::ui::Button*> buttons() const;
  void move(int step);
  bool hasKeys() const;

  engine::Ref<engine::ui::Button> selected_;
  Color selectedWas_, labelWas_;
  long shownAt_ = 0;
};
