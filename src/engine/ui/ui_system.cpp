/*
 * Flattens the canvases into entries_, a list in drawing order that serves both painting and hit
 * tests. beginFrame() lays out first, so that raycast() works on current rectangles, then turns
 * mouse and touch input into pointer calls. render() lays out again to pick up what changed since,
 * fills the draw list and paints it. Between down and up, presses_ remembers for a pointer which
 * behaviour took the press and which took the drag.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine::ui {
namespace {

// Offers an event to the handlers of `o`, then of its ancestors, until one takes it.
template <class F>
Behaviour* offer(Object* o, F&& f) {
  for (; o; o = o->parent())
    for (const auto& b : o->behaviours())
      if (auto* h = dynamic_cast<PointerHandler*>(b.get()); h && b->isActiveAndEnabled() && f(*h)) return b.get();
  return nullptr;
}

// PointerHandler is a separate base of the widgets, so a stored Behaviour has to be cast across to
// it; an empty reference gives null.
PointerHandler* handler(const Ref<Behaviour>& b) { return b ? dynamic_cast<PointerHandler*>(b.get()) : nullptr; }

}  // namespace

void UiSystem::beginFrame() {
  layout();
  Input& in = Runtime::current().service<Input>();
  in.setTextFieldFocused(focus() != nullptr);  // a focused field that was destroyed lets go
  Vec2 mouse = in.mousePosition();
  // Down, move, up is the order that lets a press and release within one frame still make a whole
  // click.
  if (in.getMouseButtonDown(0)) pointerDown(-1, mouse);
  if (in.mouseDelta().sqrMagnitude() > 0) pointerMoved(-1, mouse);
  if (in.getMouseButtonUp(0)) pointerUp(-1, mouse);
  if (in.mouseScroll() != 0) scrolled(mouse, in.mouseScroll());
  for (const Touch& t : in.touches()) {
    if (t.emulated) continue;
    switch (t.phase) {
      case TouchPhase::Began: pointerDown(t.fingerId, t.position); break;
      case TouchPhase::Moved: pointerMoved(t.fingerId, t.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: pointerUp(t.fingerId, t.position); break;
      case TouchPhase::Canceled: pointerUp(t.fingerId, t.position, true); break;
    }
  }
}

void UiSystem::render() {
  if (!painter_) return;
  layout();
  buildDrawList();
  painter_->paint(drawList_.drawData());
}

void UiSystem::layout() {
  entries_.clear();
  const Input& in = Runtime::current().service<Input>();
  screen_ = {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
  std::vector<Canvas*> roots;
  for (Canvas* c : Runtime::current().findAll<Canvas>())
    if (c->isActiveAndEnabled() && c->drawsOnItsOwn()) roots.push_back(c);
  // Canvases with equal sortOrder keep the order they were found in. Later ones are drawn over
  // earlier ones and are hit first.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  Rect screen{0, 0, screen_.x, screen_.y};
  for (Canvas* c : roots) {
    const RectTransform* rt = c->get<RectTransform>();
    if (rt) walk(c->object(), rt->toScreen(), rt->rect(), screen);
  }
}

void UiSystem::walk(Object& o, const Affine2& toScreen, const Rect& rect, Rect clip) {
  // Runs before the children are visited, so any placement it changes counts in this same pass.
  if (auto* grid = o.get<GridLayoutGroup>(); grid && grid->enabled()) grid->arrange(rect.width);
  for (const auto& b : o.behaviours())
    if (auto* g = dynamic_cast<Graphic*>(b.get()); g && g->enabled() && !g->destroyed())
      entries_.push_back({g, toScreen, rect, clip});
  // Narrowed only after the object's own graphics were added, so the viewport clips its
  // descendants and not its own background. Nested views intersect, and a rotated viewport clips
  // to its upright bounding box.
  if (auto* s = o.get<ScrollRect>(); s && s->enabled()) clip = clip.intersect(bounds(transformRect(toScreen, rect)));
  for (Object* child : o.children()) {
    if (!child->activeSelf()) continue;
    // A disabled nested canvas hides its whole subtree; one with its own sorting must not be drawn
    // in its parent's order.
    if (const Canvas* nested = child->get<Canvas>(); nested && (!nested->enabled() || nested->overrideSorting))
      continue;
    // A child without a rect transform hands its parent's rectangle and matrix on, which agrees
    // with RectTransform::parentRect() skipping such objects.
    if (const RectTransform* crt = child->get<RectTransform>())
      walk(*child, toScreen * crt->localMatrixIn(rect), crt->rectIn(rect), clip);
    else
      walk(*child, toScreen, rect, clip);
  }
}

void UiSystem::buildDrawList() {
  drawList_.clear(screen_);
  for (const Entry& e : entries_) {
    if (!e.graphic->isActiveAndEnabled()) continue;
    drawList_.pushClip(e.clip);
    e.graphic->populate(drawList_, e.toScreen, e.rect);
    drawList_.popClip();
  }
  // Comes after all entries and outside their clips, so the open list lies on top of every canvas.
  if (Dropdown* d = openDropdown()) d->populateList(drawList_);
}

Graphic* UiSystem::raycast(Vec2 p) const {
  // Backwards, because the entry drawn last is the topmost.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->raycastTarget || !g->isActiveAndEnabled() || !it->clip.contains(p)) continue;
    if (it->rect.contains(it->toScreen.inverse().apply(p))) return g;
  }
  return nullptr;
}

bool UiSystem::isPointerOverUi(int pointerId) const {
  const Input& in = Runtime::current().service<Input>();
  Vec2 p = in.mousePosition();
  if (pointerId != -1) {
    auto t = std::find_if(in.touches().begin(), in.touches().end(),
                          [&](const Touch& x) { return x.fingerId == pointerId; });
    if (t == in.touches().end()) return false;
    p = t->position;
  }
  // The open list is not among the entries, so raycast() alone would miss it.
  if (Dropdown* d = openDropdown(); d && d->listRect().contains(p)) return true;
  return raycast(p) != nullptr;
}

InputField* UiSystem::focus() const { return focus_ ? dynamic_cast<InputField*>(focus_.get()) : nullptr; }
void UiSystem::setFocus(InputField* field) {
  focus_ = field;
  if (auto* in = Runtime::current().findService<Input>()) in->setTextFieldFocused(field != nullptr);
}
Dropdown* UiSystem::openDropdown() const {
  return openDropdown_ ? dynamic_cast<Dropdown*>(openDropdown_.get()) : nullptr;
}
void UiSystem::setOpenDropdown(Dropdown* dropdown) {
  if (Dropdown* open = openDropdown(); open && open != dropdown) open->hide();
  // Assigned after hide(), so the new list stays recorded whatever hide() does to this reference.
  openDropdown_ = dropdown;
}

UiSystem::Press* UiSystem::findPress(int pointerId) {
  auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
  return it == presses_.end() ? nullptr : &*it;
}

// An open list takes the next press: an option selects, a press elsewhere closes the list
// (a press on the drop-down itself goes on to it, which closes it too).
bool UiSystem::dropdownTakes(Vec2 position) {
  Dropdown* d = openDropdown();
  if (!d) return false;
  int option = d->optionAt(position);
  if (option >= 0) {
    d->setValue(option);
    d->hide();
    return true;
  }
  if (d->get<RectTransform>()->containsScreenPoint(position)) return false;
  d->hide();
  return true;
}

void UiSystem::pointerDown(int pointerId, Vec2 position) {
  // A second down without an up ends the old press as cancelled, which keeps presses_ to one
  // record per pointer.
  if (findPress(pointerId)) pointerUp(pointerId, position, true);
  // No press is recorded here, so the later move and up of this pointer do nothing.
  if (dropdownTakes(position)) return;
  Graphic* hit = raycast(position);
  PointerEvent e{pointerId, position, {}, position};
  Behaviour* target = hit ? offer(&hit->object(), [&](PointerHandler& h) { return h.pointerDown(e); }) : nullptr;
  // Comes after the offer, so pressing the focused field again keeps its focus, while a press
  // anywhere else, even on empty screen, ends it.
  if (InputField* f = focus(); f && f != target) f->deactivate();
  // Kept even when no handler took the press, since a drag may still find a taker such as a
  // surrounding scroll view.
  if (hit) presses_.push_back({pointerId, target, nullptr, position, position});
}

void UiSystem::pointerMoved(int pointerId, Vec2 position) {
  Press* p = findPress(pointerId);
  if (!p) return;
  PointerEvent e{pointerId, position, position - p->last, p->pressPosition};
  p->last = position;
  if (!p->dragging && Vec2::distance(position, p->pressPosition) < dragThreshold) return;
  if (!p->dragging) {
    p->dragging = true;
    // The drag belongs to what lay under the press, not to what the pointer has reached by now.
    Graphic* hit = raycast(p->pressPosition);
    PointerEvent first = e;
    // The first drag includes the travel held back by the threshold: pressed at x 100, moves to
    // 104 and then 112 give one delta of 12, not 8.
    first.delta = position - p->pressPosition;
    p->dragTarget = hit ? offer(&hit->object(), [&](PointerHandler& h) { return h.drag(first); }) : nullptr;
    // When a scroll view takes the drag from a button inside it, the button's release must not
    // count as a click.
    if (p->dragTarget && p->dragTarget != p->target) p->clickCanceled = true;
    return;
  }
  if (PointerHandler* h = handler(p->dragTarget)) h->drag(e);
}

void UiSystem::pointerUp(int pointerId, Vec2 position, bool canceled) {
  Press* p = findPress(pointerId);
  if (!p) return;
  // Copied and removed before the handler runs, because p points into presses_ and the handler may
  // cause other presses to begin or end.
  Press press = *p;
  std::erase_if(presses_, [&](const Press& x) { return x.pointerId == pointerId; });
  PointerHandler* h = handler(press.target);
  if (!h) return;
  Graphic* hit = raycast(position);
  // A hit on a descendant counts too, such as an icon on a button.
  bool over = !canceled && !press.clickCanceled && hit &&
              (&hit->object() == &press.target->object() || hit->object().isChildOf(&press.target->object()));
  h->pointerUp({pointerId, position, position - press.last, press.pressPosition}, over);
}

void UiSystem::scrolled(Vec2 position, float amount) {
  Graphic* hit = raycast(position);
  PointerEvent e{-1, position, {}, position, amount};
  if (hit) offer(&hit->object(), [&](PointerHandler& h) { return h.scroll(e); });
}

}  // namespace engine::ui
