/*
 * Moves a highlight over a panel's usable controls and acts on the highlighted one. Each frame
 * update first checks that this panel has the keys, drops a selection that is no longer usable,
 * and turns keys, d-pad and stick into move, adjust or press. The list of controls is gathered
 * afresh for each move, so controls that appear, vanish or are disabled need no notice. Panels
 * share a counter that decides which of them was shown last.
 */
#include "game/frontend/menu_navigation.h"

#include <algorithm>

#include "engine/ads/ads.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

// Shared by all panels and only ever raised, so a later onEnable gets a larger number.
long shownCounter = 0;

// Null, hidden or disabled controls fail, and so does any behaviour that is not a button, slider
// or drop-down; this is what filters the broad search in controls().
bool usable(const engine::Behaviour* b) {
  if (!b || !b->isActiveAndEnabled()) return false;
  if (auto* button = dynamic_cast<const engine::ui::Button*>(b)) return button->interactable;
  if (auto* slider = dynamic_cast<const engine::ui::Slider*>(b)) return slider->interactable;
  if (auto* dropdown = dynamic_cast<const engine::ui::Dropdown*>(b)) return dropdown->interactable;
  return false;
}

}  // namespace

void MenuNavigation::onEnable() { shownAt_ = ++shownCounter; }

// Clearing the selection gives the control its own colours and scale back before the panel is
// shown again.
void MenuNavigation::onDisable() { select(nullptr); }

std::vector<engine::Behaviour*> MenuNavigation::controls() const {
  std::vector<engine::Behaviour*> out;
  for (engine::Behaviour* b : object().getAllInChildren<engine::Behaviour>()) {
    if (!usable(b)) continue;
    // Controls of panels that navigate on their own are theirs.
    const MenuNavigation* owner = b->object().getInParent<MenuNavigation>();
    if (!owner || owner == this) out.push_back(b);
  }
  return out;
}

// With a list shown as 1 and a dialog as 2, the list finds 2 > 1 and yields; once the dialog is
// hidden it no longer counts and the list has the keys again.
bool MenuNavigation::hasKeys() const {
  for (MenuNavigation* other : runtime().findAll<MenuNavigation>())
    if (other != this && other->isActiveAndEnabled() && other->shownAt_ > shownAt_) return false;
  return true;
}

// Restores the old control before saving the new one's colours, since both use the same two
// fields. Selecting the same control again returns early; otherwise the highlight colour would be
// saved as the control's own.
void MenuNavigation::select(engine::Behaviour* control) {
  if (selected_.get() == control) return;
  if (selected_) {
    if (auto* graphic = selected_->get<engine::ui::Graphic>()) graphic->color = selectedWas_;
    if (auto* label = selected_->object().getInChildren<engine::ui::Text>()) label->color = labelWas_;
    selected_->object().setLocalScale(Vec3::one());
  }
  selected_ = control;
  if (!control) return;
  if (auto* graphic = control->get<engine::ui::Graphic>()) {
    selectedWas_ = graphic->color;
    graphic->color = selectedColor;
  }
  if (auto* label = control->object().getInChildren<engine::ui::Text>()) {
    labelWas_ = label->color;
    label->color = selectedLabelColor;
  }
  control->object().setLocalScale({1.04f, 1.04f, 1});
}

void MenuNavigation::move(int step) {
  std::vector<engine::Behaviour*> list = controls();
  if (list.empty()) return select(nullptr);
  auto at = std::find(list.begin(), list.end(), selected_.get());
  // With nothing selected, or a selection no longer in the list, forward starts at the first
  // control and backward at the last.
  if (at == list.end()) return select(step > 0 ? list.front() : list.back());
  auto index = static_cast<long>(at - list.begin()) + step;
  auto count = static_cast<long>(list.size());
  // Adding count before the second remainder keeps the index from going negative: with 3 controls,
  // -1 from the first gives (-1 + 3) % 3 = 2, the last.
  select(list[static_cast<std::size_t>(((index % count) + count) % count)]);
}

bool MenuNavigation::adjust(int step) {
  if (auto* slider = dynamic_cast<engine::ui::Slider*>(selected_.get())) {
    float by = (slider->maxValue - slider->minValue) * sliderStep;
    // A whole-number slider moves by at least 1: over 0 to 10 the share is 0.5, which might never
    // reach the next number. Over 0 to 100 it moves by 5.
    slider->setValue(slider->value() + static_cast<float>(step) * (slider->wholeNumbers ? std::max(by, 1.0f) : by));
    return true;
  }
  if (auto* dropdown = dynamic_cast<engine::ui::Dropdown*>(selected_.get())) {
    dropdown->setValue(dropdown->value() + step);
    return true;
  }
  return false;
}

void MenuNavigation::press() {
  if (auto* button = dynamic_cast<engine::ui::Button*>(selected_.get())) {
    button->onClick.raise();
  } else if (auto* dropdown = dynamic_cast<engine::ui::Dropdown*>(selected_.get())) {
    int count = static_cast<int>(dropdown->options.size());
    // Wraps round: with 3 options, value 2 goes to 0. An empty list is skipped, as the remainder
    // by 0 is undefined.
    if (count > 0) dropdown->setValue((dropdown->value() + 1) % count);
  }
}

void MenuNavigation::update() {
  using engine::GamepadButton;
  using engine::Key;
  // Typing in a field is text, not navigation; a video over the menu has the screen to itself.
  if (runtime().service<engine::ui::UiSystem>().focus() || !hasKeys()) return;
  if (runtime().service<engine::Advertising>().isShowingRewardedVideo()) return;
  const engine::Input& in = runtime().service<engine::Input>();
  if (selected_ && !usable(selected_.get())) select(nullptr);
  auto pad = [&](GamepadButton b) { return in.getGamepadButtonDown(b); };
  // The left stick steps once each time it is pushed past half way, as a d-pad press does.
  Vec2 stick{in.gamepadAxis(engine::GamepadAxis::LeftX), in.gamepadAxis(engine::GamepadAxis::LeftY)};
  auto side = [](float v) { return v > 0.5f ? 1 : v < -0.5f ? -1 : 0; };
  int stickX = side(stick.x), stickY = side(stick.y);
  // Compared with last frame's side, so a held stick steps once and must leave that side before it
  // steps again.
  bool stickRight = stickX == 1 && stickX_ != 1, stickLeft = stickX == -1 && stickX_ != -1;
  bool stickUp = stickY == 1 && stickY_ != 1, stickDown = stickY == -1 && stickY_ != -1;
  stickX_ = stickX;
  stickY_ = stickY;

  bool shift = in.getKey(Key::LeftShift) || in.getKey(Key::RightShift);
  if (in.getKeyDown(Key::DownArrow) || (in.getKeyDown(Key::Tab) && !shift) || pad(GamepadButton::DpadDown) || stickDown)
    move(1);
  if (in.getKeyDown(Key::UpArrow) || (in.getKeyDown(Key::Tab) && shift) || pad(GamepadButton::DpadUp) || stickUp)
    move(-1);
  // A slider or drop-down takes the press itself; on other controls adjust returns false and the
  // press moves the selection.
  if ((in.getKeyDown(Key::RightArrow) || pad(GamepadButton::DpadRight) || stickRight) && !adjust(1)) move(1);
  if ((in.getKeyDown(Key::LeftArrow) || pad(GamepadButton::DpadLeft) || stickLeft) && !adjust(-1)) move(-1);
  if ((in.getKeyDown(Key::Return) || in.getKeyDown(Key::Space) || pad(GamepadButton::South)) && selected_)
    press();
  else if ((in.getKeyDown(Key::Escape) || pad(GamepadButton::East)) && usable(backButton.get()))
    backButton->onClick.raise();
}
