#pragma once
#include "common/event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class RectTransform;

// A horizontal slider: pressing or dragging sets the value from the pointer's place along
// the slider's rectangle. `fillRect` stretches from the left edge to the value and
// `handleRect` sits at it.
class Slider : public Behaviour, public PointerHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Event<float> onValueChanged;

  template <class R>
  static void reflect(R& r) {
    r.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("value", &Slider::value_)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect);
  }

  float value() const { return value_; }
  // Kept within the range (and whole when asked); raises onValueChanged when it changes.
  void setValue(float value);
  void setValueWithoutNotify(float value);
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void start() override { updateVisuals(); }
  bool pointerDown(const PointerEvent& e) override;
  bool drag(const PointerEvent& e) override;

 private:
  float constrain(float v) const;
  void setFromPointer(Vec2 screenPoint);
  void updateVisuals();
  float value_ = 0;
};

}  // namespace engine::ui
