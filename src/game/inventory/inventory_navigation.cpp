/*
 * Lets keys and a gamepad drive the inventory screen by moving a selection between its buttons.
 * update reads the input and calls move or submit; both work on a fresh list from candidates,
 * since buttons come and go as menus open and cells change. lateUpdate then repairs a selection
 * that is no longer on offer and places the frame around it. Pointer use hides the frame but keeps
 * the selection, so the next key press carries on from there.
 */
#include "game/inventory/inventory_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/geometry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/inv_slot_button.h"

namespace {

engine::ui::Rect screenBounds(const engine::Object& o) {
  const auto* rect = o.get<engine::ui::RectTransform>();
  return rect ? engine::ui::bounds(rect->screenCorners()) : engine::ui::Rect{};
}

// Shown unless a canvas on the way up is switched off.
bool shown(const engine::ui::Button& button) {
  if (!button.isActiveAndEnabled() || !button.interactable) return false;
  for (const engine::Object* o = &button.object(); o; o = o->parent())
    if (const auto* canvas = o->get<engine::ui::Canvas>(); canvas && !canvas->enabled()) return false;
  return true;
}

// A cell's small drop button sits on the cell; the action menu offers the same.
bool isDropButton(const engine::ui::Button& button) {
  const engine::Object* parent = button.object().parent();
  const auto* slot = parent ? parent->get<inventorySlot>() : nullptr;
  return slot && slot->removeButton.get() == &button;
}

}  // namespace

std::vector<engine::ui::Button*> InventoryNavigation::candidates() const {
  std::vector<engine::ui::Button*> out;
  InventoryUI* screen = InventoryUI::instance.get();
  if (!screen || !screen->isOpen()) return out;
  auto take = [&](engine::ui::Button* b) {
    if (b && shown(*b) && !isDropButton(*b)) out.push_back(b);
  };
  // An open action menu is the whole choice, so the selection cannot wander to the cells behind
  // it.
  if (screen->actionsMenuObject) {
    for (auto* b : screen->actionsMenuObject->getAllInChildren<engine::ui::Button>()) take(b);
    return out;
  }
  for (auto* b : screen->inventoryUI->object().getAllInChildren<engine::ui::Button>()) take(b);
  if (HandsManager::instance)
    for (const auto& slot : {HandsManager::instance->Slot1, HandsManager::instance->Slot2})
      if (slot) take(slot->thisBtn.get());
  return out;
}

void InventoryNavigation::update() {
  const auto& input = engine::Runtime::current().service<engine::Input>();
  using engine::Key, engine::GamepadButton;
  auto pressed = [&](Key key, GamepadButton button) {
    return input.getKeyDown(key) || input.getGamepadButtonDown(button);
  };
  bool up = pressed(Key::UpArrow, GamepadButton::DpadUp), down = pressed(Key::DownArrow, GamepadButton::DpadDown);
  bool left = pressed(Key::LeftArrow, GamepadButton::DpadLeft), right = pressed(Key::RightArrow, GamepadButton::DpadRight);
  bool press = pressed(Key::Return, GamepadButton::South);
  // The frame is for key and pad players: a pointer takes over as soon as it presses.
  if (input.getMouseButtonDown(0) || input.touchCount() > 0) engaged_ = false;
  // Comes after the pointer check, so a key pressed in the same frame as a click still shows the
  // frame.
  if (up || down || left || right || press) engaged_ = true;
  if (up) move({0, 1});
  if (down) move({0, -1});
  if (left) move({-1, 0});
  if (right) move({1, 0});
  if (press) submit();
}

void InventoryNavigation::move(Vec2 direction) {
  auto options = candidates();
  if (options.empty()) return;
  auto current = std::find(options.begin(), options.end(), selected.get());
  // Nothing valid is selected, so this press only picks a starting button and does not also step.
  if (current == options.end()) {
    // Start at the top left.
    select(*std::min_element(options.begin(), options.end(), [](auto* a, auto* b) {
      // Screen y grows upwards, so the larger top edge comes first; equal tops are settled by the
      // smaller x.
      auto ra = screenBounds(a->object()), rb = screenBounds(b->object());
      return ra.max().y != rb.max().y ? ra.max().y > rb.max().y : ra.x < rb.x;
    }));
    return;
  }
  Vec2 from = screenBounds((*current)->object()).center();
  engine::ui::Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (auto* option : options) {
    if (option == *current) continue;
    Vec2 d = screenBounds(option->object()).center() - from;
    // Splits the offset into distance along the direction and distance sideways. Sideways counts
    // double, which favours buttons in line: moving right, one at (100, 0) scores 100, while a
    // nearer one at (60, 30) scores 60 + 2 * 30 = 120 and loses.
    float along = d.x * direction.x + d.y * direction.y;
    // Rules out buttons that lie behind or level with the current one, so the selection never
    // moves backwards or wraps round.
    if (along < 1) continue;
    Vec2 side{d.x - direction.x * along, d.y - direction.y * along};
    float score = along + 2 * side.magnitude();
    if (score < bestScore) bestScore = score, best = option;
  }
  if (best) select(best);
}

void InventoryNavigation::submit() {
  auto options = candidates();
  // The button may have been hidden or disabled since it was selected, so it is checked again
  // before it is clicked.
  if (!selected || std::find(options.begin(), options.end(), selected.get()) == options.end()) return;
  // Remembered before the click, which may open the menu. Presses inside an open menu leave it
  // alone, so it still names the button that opened it.
  if (!InventoryUI::instance->actionsMenuObject) returnTo_ = selected;
  selected->onClick.raise();
}

void InventoryNavigation::select(engine::ui::Button* button) {
  selected = button;
  if (!button) return;
  scrollIntoView(*button);
  // Cells also show their item's description; other buttons leave the current one as it is.
  if (auto* cell = button->get<InvSlotButton>(); cell && cell->thisSlot && InventoryUI::instance)
    InventoryUI::instance->showDescription(cell->thisSlot->item);
}

void InventoryNavigation::scrollIntoView(engine::ui::Button& button) {
  auto* view = button.object().getInParent<engine::ui::ScrollRect>();
  if (!view) return;
  auto* viewport = view->get<engine::ui::RectTransform>();
  engine::ui::Rect v = screenBounds(view->object()), b = screenBounds(button.object());
  // Bounds are in screen pixels but scrolling is in the viewport's own units. A viewport 400 units
  // high drawn over 800 pixels gives 0.5, so a button 60 pixels above the top edge scrolls by -30.
  // A height of zero falls back to 1 to avoid dividing by it.
  float unitsPerPixel = v.height > 0 ? viewport->rect().height / v.height : 1;
  // The top edge is tested first, so a button overhanging both edges is aligned by its top.
  if (b.max().y > v.max().y) view->scrollBy({0, -(b.max().y - v.max().y) * unitsPerPixel});
  else if (b.y < v.y) view->scrollBy({0, (v.y - b.y) * unitsPerPixel});
}

void InventoryNavigation::lateUpdate() {
  auto options = candidates();
  auto offered = [&](const engine::Ref<engine::ui::Button>& b) {
    return b && std::find(options.begin(), options.end(), b.get()) != options.end();
  };
  // A menu that opened takes the selection; one that closed gives it back to the cell that opened it.
  if (!offered(selected)) {
    bool menuOpen = InventoryUI::instance && InventoryUI::instance->actionsMenuObject;
    // If the remembered button is gone too, the selection becomes empty, the frame hides, and the
    // next move starts at the top left.
    if (menuOpen && !options.empty()) select(options.front());
    else select(offered(returnTo_) ? returnTo_.get() : nullptr);
  }
  if (!frame) return;
  bool show = engaged_ && selected != nullptr;
  if (frame->activeSelf() != show) frame->setActive(show);
  if (!show) return;
  if (auto* box = frame->get<engine::ui::RectTransform>()) {
    engine::ui::Rect b = screenBounds(selected->object());
    box->setScreenPosition(b.center());
    // Leaves a margin of 4 on each side: a button of 100 by 40 gets a frame of 108 by 48.
    box->sizeDelta = {b.width + 8, b.height + 8};
  }
}
