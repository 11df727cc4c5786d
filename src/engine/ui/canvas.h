#pragma once
#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a UI tree, drawn over the 3D view. A disabled canvas shows nothing and takes
// no pointer events. Canvases draw in ascending sortOrder (ties: creation order). With
// ScaleWithScreenSize the canvas is laid out at `referenceResolution`, blending between
// fitting the width (match 0) and the height (match 1). A nested canvas with overrideSorting
// keeps its place in the layout but draws (and takes the pointer) among the roots by its own
// sortOrder, outside any scroll view's clip: pop-up menus over later siblings.
class Canvas : public Behaviour {
 public:
  int sortOrder = 0;
  bool overrideSorting = false;
  ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0;

  template <class R>
  static void reflect(R& r) {
    r.field("sortOrder", &Canvas::sortOrder)
        .field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("overrideSorting", &Canvas::overrideSorting);
  }

  void awake() override;
  float scaleFactor(Vec2 screen) const;
  // A canvas below another canvas draws as part of it.
  bool isRoot() const;
  // Drawn on its own: a root, or a nested canvas with overrideSorting whose canvases above are on.
  bool drawsOnItsOwn() const;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::ScaleMode> {
  static constexpr std::array<std::string_view, 2> names{"ConstantPixelSize", "ScaleWithScreenSize"};
};
