/*
 * Tracks a press by the id of the pointer that began it, so a second pointer cannot end it; a
 * release while not interactable clears the press silently.
 */
#include "engine/ui/button.h"

namespace engine::ui {

Color Button::tint() const {
  if (!interactable) return disabledColor;
  return pressed() ? pressedColor : normalColor;
}

bool Button::pointerDown(const PointerEvent& e) {
  if (!interactable || pressedBy_) return true;
  pressedBy_ = e.pointerId;
  onPress.raise();
  return true;
}

void Button::pointerUp(const PointerEvent& e, bool over) {
  if (pressedBy_ != e.pointerId) return;
  pressedBy_.reset();
  if (!interactable) return;
  onRelease.raise();
  if (over) onClick.raise();
}

}  // namespace engine::ui
