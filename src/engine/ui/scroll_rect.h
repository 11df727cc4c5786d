#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class RectTransform;

// A scrolling view: its own rectangle is the viewport, which clips everything below it;
// `content` (a child) moves with drags and the mouse wheel and is kept inside the viewport
// (a content smaller than the viewport stays at its top-left).
class ScrollRect : public Behaviour, public PointerHandler {
 public:
  Ref<RectTransform> content;
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 30;

  template <class R>
  static void reflect(R& r) {
    r.field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  }

  // 1 shows the top of the content, 0 its bottom.
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float t);
  // Moves the content by a delta in canvas units, then keeps it inside.
  void scrollBy(Vec2 delta);

  void lateUpdate() override { scrollBy({}); }
  bool drag(const PointerEvent& e) override;
  bool scroll(const PointerEvent& e) override;

 private:
  float canvasScale() const;
};

}  // namespace engine::ui
