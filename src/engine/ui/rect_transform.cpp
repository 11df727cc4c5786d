/*
 * Works out where UI rectangles lie by walking up the object tree. rect() and toScreen() call
 * themselves on parentRect() until they reach a root, which takes its size and scale from the
 * screen and its canvas; results are not kept, so a changed field counts at the next call. The
 * setters run the same formulas backwards, from a wanted edge, size or screen point to the stored
 * fields.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace engine::ui {
namespace {

Vec2 screenSize() {
  const Input& in = Runtime::current().service<Input>();
  return {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
}

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// A root fills the screen in canvas units; its own space is centred on the screen.
float rootScale(const RectTransform& root) {
  const Canvas* canvas = root.get<Canvas>();
  return canvas ? canvas->scaleFactor(screenSize()) : 1.0f;
}

}  // namespace

Vec2 RectTransform::offsetMin() const { return anchoredPosition - mul(sizeDelta, pivot); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition + mul(sizeDelta, Vec2{1, 1} - pivot); }

void RectTransform::setOffsetMin(Vec2 value) {
  Vec2 change = value - offsetMin();
  // Moving the lower-left corner must leave the upper-right one in place: with pivot 0.5 and a
  // change of 10, the size drops by 10 and the pivot moves by 5.
  sizeDelta -= change;
  anchoredPosition += mul(change, Vec2{1, 1} - pivot);
}

void RectTransform::setOffsetMax(Vec2 value) {
  Vec2 change = value - offsetMax();
  sizeDelta += change;
  anchoredPosition += mul(change, pivot);
}

void RectTransform::setSize(Vec2 size) {
  Vec2 parent = parentRect() ? parentRect()->rect().size() : screenSize() / rootScale(*this);
  // With anchors 0 to 1 in a parent 800 wide, a size of 300 stores -500.
  sizeDelta = size - mul(anchorMax - anchorMin, parent);
}

RectTransform* RectTransform::parentRect() const {
  for (Object* o = object().parent(); o; o = o->parent())
    if (auto* r = o->get<RectTransform>()) return r;
  return nullptr;
}

Rect RectTransform::rectIn(const Rect& parent) const {
  Vec2 size = mul(anchorMax - anchorMin, parent.size()) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::localPositionIn(const Rect& parent) const {
  Vec2 anchor = anchorMin + mul(anchorMax - anchorMin, pivot);
  return parent.min() + mul(anchor, parent.size()) + anchoredPosition;
}

Affine2 RectTransform::localMatrixIn(const Rect& parent) const {
  Vec3 s = object().localScale();
  return Affine2::trs(localPositionIn(parent), object().localEulerAngles().z, {s.x, s.y});
}

Rect RectTransform::rect() const {
  if (RectTransform* p = parentRect()) return rectIn(p->rect());
  Vec2 size = screenSize() / rootScale(*this);
  // A root ignores its own anchors and pivot; centring it here matches toScreen(), which puts its
  // origin mid-screen.
  return {-size.x / 2, -size.y / 2, size.x, size.y};
}

Affine2 RectTransform::toScreen() const {
  if (RectTransform* p = parentRect()) return p->toScreen() * localMatrixIn(p->rect());
  float s = rootScale(*this);
  return Affine2::trs(screenSize() / 2, 0, {s, s});
}

Quad RectTransform::screenCorners() const {
  Rect r = rect();
  Affine2 m = toScreen();
  return {m.apply(r.min()), m.apply({r.x, r.y + r.height}), m.apply(r.max()), m.apply({r.x + r.width, r.y})};
}

void RectTransform::setScreenPosition(Vec2 screenPoint) {
  RectTransform* p = parentRect();
  if (!p) return;  // a root fills the screen
  Vec2 inParent = p->toScreen().inverse().apply(screenPoint);
  // Both points are in the parent's space, where anchoredPosition moves the pivot one to one.
  anchoredPosition += inParent - localPositionIn(p->rect());
}

bool RectTransform::containsScreenPoint(Vec2 p) const { return rect().contains(toScreen().inverse().apply(p)); }

}  // namespace engine::ui
