/*
 * Shared base of drawn elements: ensures a rectangle, tints the colour and maps rectangles to
 * quads.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Graphic::awake() {
  // rectTransform() dereferences its lookup unchecked, so a missing one is added here.
  if (!get<RectTransform>()) object().add<RectTransform>();
}

RectTransform& Graphic::rectTransform() const { return *get<RectTransform>(); }

Color Graphic::drawColor() const {
  const Button* b = get<Button>();
  return b ? color * b->tint() : color;
}

Quad transformRect(const Affine2& m, const Rect& r) {
  return {m.apply(r.min()), m.apply({r.x, r.y + r.height}), m.apply(r.max()), m.apply({r.x + r.width, r.y})};
}

}  // namespace engine::ui
