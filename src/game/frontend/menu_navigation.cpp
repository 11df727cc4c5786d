#include "game/frontend/menu_navigation.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

long shownCounter = 0;

}  // namespace

void MenuNavigation::onEnable() { shownAt_ = ++shownCounter; }

void MenuNavigation::onDisable() { select(nullptr); }

std::vector<engine::ui::Button*> MenuNavigation::buttons() const {
  std::vector<engine::ui::Button*> out;
  for (engine::ui::Button* b : object().getAllInChildren<engine::ui::Button>())
    if (b->interactable && b->isActiveAndEnabled()) out.push_back(b);
  // Buttons of panels that navigate on their own are theirs.
  std::erase_if(out, [this](engine::ui::Button* b) {
    const MenuNavigation* owner = b->object().getInParent<MenuNavigation>();
    return owner && owner != this;
  });
  return out;
}

bool MenuNavigation::hasKeys() const {
  for (MenuNavigation* other : runtime().findAll<MenuNavigation>())
    if (other != this && other->isActiveAndEnabled() && other->shownAt_ > shownAt_) return false;
  return true;
}

void MenuNavigation::select(engine::ui::Button* button) {
  if (selected_.get() == button) return;
  if (selected_) {
    if (auto* graphic = selected_->get<engine::ui::Graphic>()) graphic->color = selectedWas_;
    if (auto* label = selected_->object().getInChildren<engine::ui::Text>()) label->color = labelWas_;
    selected_->object().setLocalScale(Vec3::one());
  }
  selected_ = button;
  if (button) {
    if (auto* graphic = button->get<engine::ui::Graphic>()) {
      selectedWas_ = graphic->color;
      graphic->color = selectedColor;
    }
    if (auto* label = button->object().getInChildren<engine::ui::Text>()) {
      labelWas_ = label->color;
      label->color = selectedLabelColor;
    }
    button->object().setLocalScale({1.04f, 1.04f, 1});
  }
}

void MenuNavigation::move(int step) {
  std::vector<engine::ui::Button*> list = buttons();
  if (list.empty()) return select(nullptr);
  auto at = std::find(list.begin(), list.end(), selected_.get());
  if (at == list.end()) return select(step > 0 ? list.front() : list.back());
  auto index = static_cast<long>(at - list.begin()) + step;
  auto count = static_cast<long>(list.size());
  select(list[static_cast<std::size_t>(((index % count) + count) % count)]);
}

void MenuNavigation::update() {
  using engine::Key;
  // Typing in a field is text, not navigation.
  if (runtime().service<engine::ui::UiSystem>().focus() || !hasKeys()) return;
  const engine::Input& in = runtime().service<engine::Input>();
  if (selected_ && !(selected_->interactable && selected_->isActiveAndEnabled())) select(nullptr);
  bool back = in.getKey(Key::LeftShift) || in.getKey(Key::RightShift);
  if (in.getKeyDown(Key::DownArrow) || in.getKeyDown(Key::RightArrow) || (in.getKeyDown(Key::Tab) && !back)) move(1);
  if (in.getKeyDown(Key::UpArrow) || in.getKeyDown(Key::LeftArrow) || (in.getKeyDown(Key::Tab) && back)) move(-1);
  if ((in.getKeyDown(Key::Return) || in.getKeyDown(Key::Space)) && selected_) {
    engine::ui::Button* pressed = selected_.get();
    pressed->onClick.raise();
  } else if (in.getKeyDown(Key::Escape) && backButton && backButton->interactable &&
             backButton->isActiveAndEnabled()) {
    backButton->onClick.raise();
  }
}
