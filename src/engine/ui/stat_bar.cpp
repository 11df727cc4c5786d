/*
 * Keeps a bar's value within its maximum and draws the filled share over the full-width
 * background.
 */
#include "engine/ui/stat_bar.h"

#include <algorithm>

namespace engine::ui {

void StatBar::setMaxValue(float max) {
  max_ = std::max(0.0f, max);
  // Lowering the maximum pulls the value down with it: 80 of 100 becomes 50 of 50.
  value_ = std::clamp(value_, 0.0f, max_);
}

void StatBar::setValue(float value) { value_ = std::clamp(value, 0.0f, max_); }

void StatBar::populate(DrawList& list, const Affine2& toScreen, const Rect& rect) const {
  list.quad(transformRect(toScreen, rect), color);
  Rect fill = rect;
  fill.width *= fraction();
  if (fill.width > 0) list.quad(transformRect(toScreen, fill), fillColor);
}

}  // namespace engine::ui
