#pragma once
#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/ui/geometry.h"

namespace engine::ui {

// The layout of a UI element relative to its parent's rectangle. The anchors are
// fractions of the parent's rectangle; the element's pivot sits at the anchor point
// (the anchors' box at the pivot fraction) moved by `anchoredPosition`, and its size is the
// anchors' box plus `sizeDelta`. Scale and rotation (about z) are the object's own local
// scale and rotation, applied around the pivot. Canvas units are pixels divided by the
// canvas scale factor; y is up.
class RectTransform : public Behaviour {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  template <class R>
  static void reflect(R& r) {
    r.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("pivot", &RectTransform::pivot);
  }

  // Lower-left and upper-right corners relative to the anchors' corners.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void setOffsetMin(Vec2 value);
  void setOffsetMax(Vec2 value);
  void setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Resizes to `size` whatever the anchors (sizeDelta absorbs the anchors' box).
  void setSize(Vec2 size);

  // The rectangle in its own space, the pivot at the origin.
  Rect rect() const;
  // Maps own space to screen pixels.
  Affine2 toScreen() const;
  Quad screenCorners() const;
  // Where the pivot is on the screen; setting it moves the element there (through
  // anchoredPosition), as touch controls that follow a finger do.
  Vec2 screenPosition() const { return toScreen().apply({0, 0}); }
  void setScreenPosition(Vec2 screenPoint);
  bool containsScreenPoint(Vec2 screenPoint) const;

  // The nearest ancestor's rect transform; none for a root.
  RectTransform* parentRect() const;

  // Own rectangle and placement for a given parent rectangle (both in the parent's space).
  Rect rectIn(const Rect& parent) const;
  Vec2 localPositionIn(const Rect& parent) const;
  Affine2 localMatrixIn(const Rect& parent) const;
};

}  // namespace engine::ui
