/*
 * Stacks the active children downwards from the top edge, resetting their anchors and pivots but
 * keeping their heights.
 */
#include "game/inventory/section_stack.h"

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

void SectionStack::arrange() {
  float top = 0;
  for (engine::Object* child : object().children()) {
    auto* rect = child->get<engine::ui::RectTransform>();
    if (!child->activeSelf() || !rect) continue;
    float height = rect->sizeDelta.y;
    rect->setAnchors({0, 1}, {1, 1});
    rect->pivot = {0.5f, 1};
    // With a spacing of 10, sections 100 and 50 high land at 0 and -110.
    rect->anchoredPosition = {0, -top};
    rect->sizeDelta = {0, height};
    top += height + spacing;
  }
}
