/*
 * Works out a canvas's scale and, by walking up its parents, whether it draws by itself or as part
 * of another.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void Canvas::awake() {
  if (!get<RectTransform>()) object().add<RectTransform>();
  runtime().service<UiSystem>();  // a canvas needs the UI running
}

float Canvas::scaleFactor(Vec2 screen) const {
  float player = runtime().service<UiSystem>().scale;
  if (scaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
    return player;
  // Blending the logarithms treats growing and shrinking alike: twice the reference width at the
  // reference height with match 0.5 gives 2^0.5, about 1.41, times the UI system's scale.
  float w = std::log2(screen.x / referenceResolution.x), h = std::log2(screen.y / referenceResolution.y);
  return player * std::exp2(w + (h - w) * mathf::clamp01(matchWidthOrHeight));
}

bool Canvas::isRoot() const {
  for (Object* o = object().parent(); o; o = o->parent())
    if (o->get<Canvas>()) return false;
  return true;
}

bool Canvas::drawsOnItsOwn() const {
  if (isRoot()) return true;
  if (!overrideSorting) return false;
  for (Object* o = object().parent(); o; o = o->parent())
    if (const Canvas* above = o->get<Canvas>(); above && !above->enabled()) return false;
  return true;
}

}  // namespace engine::ui
