#pragma once
#include "engine/ui/graphic.h"

namespace engine::ui {

// A bar that shows a value against a maximum: `color` is the empty bar, `fillColor` the
// filled part from the left.
class StatBar : public Graphic {
 public:
  Color fillColor{0.2f, 0.8f, 0.2f, 1};

  StatBar() { color = Color{0, 0, 0, 0.5f}; }

  template <class R>
  static void reflect(R& r) {
    reflectGraphic(r);
    r.field("fillColor", &StatBar::fillColor).field("maxValue", &StatBar::max_).field("value", &StatBar::value_);
  }

  float maxValue() const { return max_; }
  float value() const { return value_; }
  // A negative maximum counts as 0; the value is kept within [0, maximum].
  void setMaxValue(float max);
  void setValue(float value);
  float fraction() const { return max_ > 0 ? value_ / max_ : 0; }

  void populate(DrawList& list, const Affine2& toScreen, const Rect& rect) const override;

 private:
  float max_ = 100;
  float value_ = 100;
};

}  // namespace engine::ui
