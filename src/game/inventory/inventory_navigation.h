#pragma once
#include <vector>

#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

class InventoryUI;

// Moves a selection frame over the open inventory screen's buttons (the open action menu's alone while
// there is one) with the arrow keys or the pad's d-pad, and presses the selected one with Return or the
// pad's south button. The selected cell's item fills the description panel.
class InventoryNavigation : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> frame;  // drawn around the selection, in screen pixels
  engine::Ref<engine::ui::Button> selected;

  template <class R>
  static void reflect(R& r) {
    r.field("frame", &InventoryNavigation::frame);
  }

  void update() override;
  void lateUpdate() override;

  // Selects the nearest button that way (x right, y up); the first one when nothing is selected.
  void move(Vec2 direction);
  void submit();
  // The buttons a selection can go to now.
  std::vector<engine::ui::Button*> candidates() const;

 private:
  void select(engine::ui::Button* button);
  void scrollIntoView(engine::ui::Button& button);

  engine::Ref<engine::ui::Button> returnTo_;
  bool engaged_ = false;
};
