#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

// The content's rectangle in the viewport's own space.
Rect contentBounds(const RectTransform& viewport, const RectTransform& content) {
  Rect v = viewport.rect();
  Rect c = content.rectIn(v);
  Vec2 p = content.localPositionIn(v);
  Vec3 s = content.object().localScale();
  return {p.x + c.x * s.x, p.y + c.y * s.y, c.width * s.x, c.height * s.y};
}

// How far to move a span [lo, lo+size] so it stays inside [vlo, vlo+vsize]; a shorter span
// keeps to the `keepHigh` end.
float correction(float lo, float size, float vlo, float vsize, bool keepHigh) {
  if (size <= vsize) return keepHigh ? (vlo + vsize) - (lo + size) : vlo - lo;
  if (lo > vlo) return vlo - lo;
  if (lo + size < vlo + vsize) return (vlo + vsize) - (lo + size);
  return 0;
}

}  // namespace

float ScrollRect::canvasScale() const {
  Affine2 m = get<RectTransform>()->toScreen();
  return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

void ScrollRect::scrollBy(Vec2 delta) {
  const RectTransform* viewport = get<RectTransform>();
  if (!content || !viewport) return;
  if (horizontal) content->anchoredPosition.x += delta.x;
  if (vertical) content->anchoredPosition.y += delta.y;
  Rect v = viewport->rect(), b = contentBounds(*viewport, *content);
  content->anchoredPosition.x += correction(b.x, b.width, v.x, v.width, false);
  content->anchoredPosition.y += correction(b.y, b.height, v.y, v.height, true);
}

float ScrollRect::verticalNormalizedPosition() const {
  const RectTransform* viewport = get<RectTransform>();
  if (!content || !viewport) return 1;
  Rect v = viewport->rect(), b = contentBounds(*viewport, *content);
  float travel = b.height - v.height;
  return travel <= 0 ? 1 : mathf::clamp01((v.y - b.y) / travel);
}

void ScrollRect::setVerticalNormalizedPosition(float t) {
  const RectTransform* viewport = get<RectTransform>();
  if (!content || !viewport) return;
  Rect v = viewport->rect(), b = contentBounds(*viewport, *content);
  float travel = b.height - v.height;
  if (travel <= 0) return scrollBy({});
  float wantedBottom = v.y - mathf::clamp01(t) * travel;
  content->anchoredPosition.y += wantedBottom - b.y;
  scrollBy({});
}

bool ScrollRect::drag(const PointerEvent& e) {
  scrollBy(e.delta / canvasScale());
  return true;
}

bool ScrollRect::scroll(const PointerEvent& e) {
  // The wheel rolls the content up the way a page moves under it.
  scrollBy({0, -e.scroll * scrollSensitivity});
  return true;
}

}  // namespace engine::ui
