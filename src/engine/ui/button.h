#pragma once
#include <optional>

#include "common/color.h"
#include "common/event.h"
#include "engine/core/behaviour.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class Graphic;

// A pressable area: onPress when a pointer goes down on it, onRelease when that pointer
// comes up (anywhere), onClick when it comes up over the button. A button that is not
// interactable still takes the pointer but raises nothing. A press counts for one pointer
// at a time.
class Button : public Behaviour, public PointerHandler {
 public:
  bool interactable = true;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  Event<> onClick;
  Event<> onPress;
  Event<> onRelease;

  template <class R>
  static void reflect(R& r) {
    r.field("interactable", &Button::interactable)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor);
  }

  bool pressed() const { return pressedBy_.has_value(); }
  // The colour the button's graphic is drawn with.
  Color tint() const;

  bool pointerDown(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool over) override;
  void onDisable() override { pressedBy_.reset(); }

 private:
  std::optional<int> pressedBy_;
};

}  // namespace engine::ui
