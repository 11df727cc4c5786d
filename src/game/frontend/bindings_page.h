#pragma once
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/player/bindings.h"

// The Controls tab's list of actions: a row per action (from `rowTemplate`: "Label", and the buttons "Key"
// and "Pad", each with a "Text" child) naming its keyboard-and-mouse and its gamepad binding. Pressing a
// binding waits for the next key, mouse button or pad button (Escape gives up, unless it is what is bound);
// a control bound to two actions shows on both in red with the other action's name. While it waits, the
// screen's menu keys are off, so the key pressed is the binding and nothing else.
class bindingsPage : public engine::Behaviour {
 public:
  static constexpr float rowHeight = 40;
  static constexpr Color conflictColor{1, 0.45f, 0.4f, 1};

  engine::Ref<engine::ui::RectTransform> rows;
  engine::Ref<engine::Object> rowTemplate;
  engine::Ref<engine::ui::Button> resetButton;
  engine::Ref<engine::ui::Text> hint;

  template <class R>
  static void reflect(R& r) {
    r.field("rows", &bindingsPage::rows)
        .field("rowTemplate", &bindingsPage::rowTemplate)
        .field("resetButton", &bindingsPage::resetButton)
        .field("hint", &bindingsPage::hint);
  }

  void start() override;
  void update() override;

  // Waits for the control to bind to the action on that device.
  void listen(Action action, bool onPad);
  bool listening() const { return waiting_.has_value(); }
  void refresh();

 private:
  struct Row {
    engine::Ref<engine::ui::Text> key, pad;
  };
  struct Waiting {
    Action action;
    bool onPad;
  };
  std::vector<Row> rows_;
  std::optional<Waiting> waiting_;
  void setMenuKeys(bool on);
  bool restoreMenuKeys_ = false;
};
