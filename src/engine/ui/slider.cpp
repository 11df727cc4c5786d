/*
 * Holds a slider's value and mirrors it in the fill and handle anchors. A press or drag turns the
 * screen point into a fraction of the width, which passes through setNormalizedValue and setValue
 * to constrain, then updateVisuals; onValueChanged is raised last.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

float Slider::constrain(float v) const {
  // std::clamp requires lo <= hi, so a reversed range is sorted first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
  float before = value_;
  setValueWithoutNotify(v);
  if (value_ != before) onValueChanged.raise(value_);
}

void Slider::setValueWithoutNotify(float v) {
  value_ = constrain(v);
  updateVisuals();
}

float Slider::normalizedValue() const {
  // Equal ends would divide by zero. A reversed range works: from 10 to 0, value 8 gives -2 / -10
  // = 0.2.
  return minValue == maxValue ? 0 : mathf::clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * mathf::clamp01(t)); }

void Slider::updateVisuals() {
  float t = normalizedValue();
  if (fillRect) {
    fillRect->anchorMin.x = 0;
    fillRect->anchorMax.x = t;
  }
  if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = t;
}

void Slider::setFromPointer(Vec2 screenPoint) {
  const RectTransform* rt = get<RectTransform>();
  if (!rt) return;
  Rect r = rt->rect();
  Vec2 local = rt->toScreen().inverse().apply(screenPoint);
  setNormalizedValue(r.width > 0 ? (local.x - r.x) / r.width : 0);
}

bool Slider::pointerDown(const PointerEvent& e) {
  if (interactable) setFromPointer(e.position);
  return true;
}

bool Slider::drag(const PointerEvent& e) {
  if (interactable) setFromPointer(e.position);
  return true;
}

}  // namespace engine::ui
