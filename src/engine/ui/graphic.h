#pragma once
#include "common/color.h"
#include "engine/core/behaviour.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/geometry.h"

namespace engine::ui {

class RectTransform;

// Anything the UI draws. Enabled graphics draw in hierarchy order (parents first, then
// children in order), so later ones cover earlier ones and take the pointer first.
class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  // Takes pointer events (and counts for the pointer-over-UI test).
  bool raycastTarget = true;

  void awake() override;
  RectTransform& rectTransform() const;
  // `color`, tinted by a button on the same object.
  Color drawColor() const;
  // Geometry of one frame: `rect` in own space, `toScreen` to screen pixels.
  virtual void populate(DrawList& list, const Affine2& toScreen, const Rect& rect) const = 0;

 protected:
  template <class R>
  static void reflectGraphic(R& r) {
    r.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
  }
};

Quad transformRect(const Affine2& m, const Rect& r);

}  // namespace engine::ui
