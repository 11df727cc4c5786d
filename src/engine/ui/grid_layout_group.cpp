/*
 * Lays active children out in a grid by writing their anchors, size and position. arrange gathers
 * the children that have a RectTransform and asks columnCount how to split them; preferredHeight
 * uses the same count, so both agree for equal width and children.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

int GridLayoutGroup::columnCount(float width, int children) const {
  int n = std::max(1, constraintCount);
  if (constraint == GridConstraint::FixedColumnCount) return n;
  if (constraint == GridConstraint::FixedRowCount) return std::max(1, (children + n - 1) / n);
  // n columns have n - 1 gaps, so one spacing is added before dividing: width 320, cells 100 and
  // spacing 10 give 330 / 110 = 3. The 1e-4 keeps an exact fit from rounding down.
  float room = width - paddingLeft - paddingRight + spacing.x;
  return std::max(1, static_cast<int>(std::floor(room / (cellSize.x + spacing.x) + 1e-4f)));
}

float GridLayoutGroup::preferredHeight(float width, int children) const {
  int rows = children == 0 ? 0 : (children + columnCount(width, children) - 1) / columnCount(width, children);
  return paddingTop + paddingBottom + static_cast<float>(rows) * cellSize.y +
         static_cast<float>(std::max(0, rows - 1)) * spacing.y;
}

void GridLayoutGroup::arrange() {
  if (const RectTransform* own = get<RectTransform>()) arrange(own->rect().width);
}

void GridLayoutGroup::arrange(float width) {
  std::vector<RectTransform*> cells;
  for (Object* c : object().children())
    if (c->activeSelf())
      if (auto* r = c->get<RectTransform>()) cells.push_back(r);
  int columns = columnCount(width, static_cast<int>(cells.size()));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    RectTransform& r = *cells[i];
    int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    r.anchorMin = r.anchorMax = {0, 1};
    r.sizeDelta = cellSize;
    // The pivot terms turn a cell's top-left corner into its pivot position; y is negative below
    // the top anchor.
    r.anchoredPosition = {paddingLeft + static_cast<float>(col) * (cellSize.x + spacing.x) + cellSize.x * r.pivot.x,
                          -(paddingTop + static_cast<float>(row) * (cellSize.y + spacing.y) +
                            cellSize.y * (1 - r.pivot.y))};
  }
}

}  // namespace engine::ui
