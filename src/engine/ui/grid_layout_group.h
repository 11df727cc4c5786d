#pragma once
#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"

namespace engine::ui {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Places the active child rectangles in cells, row by row from the top-left corner. With
// Flexible, as many columns as fit the width.
class GridLayoutGroup : public Behaviour {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  template <class R>
  static void reflect(R& r) {
    r.field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("paddingLeft", &GridLayoutGroup::paddingLeft)
        .field("paddingRight", &GridLayoutGroup::paddingRight)
        .field("paddingTop", &GridLayoutGroup::paddingTop)
        .field("paddingBottom", &GridLayoutGroup::paddingBottom)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount);
  }

  int columnCount(float width, int children) const;
  // Height the grid needs for `children` cells at `width`.
  float preferredHeight(float width, int children) const;
  // Done by the UI before every layout; call it to see the result sooner.
  void arrange();
  void arrange(float width);
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::GridConstraint> {
  static constexpr std::array<std::string_view, 3> names{"Flexible", "FixedColumnCount", "FixedRowCount"};
};
