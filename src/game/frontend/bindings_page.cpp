/*
 * Builds a row of bindings per action and runs the rebinding of a control in steps. start() clones
 * the row template and wires its buttons; a press calls listen(), which fills waiting_ and turns
 * the menu keys off. update() then polls for a control, stores it through Bindings and gives the
 * menu keys back on its next call. rows_ is kept in action order, so refresh() can turn an index
 * straight into its action.
 */
#include "game/frontend/bindings_page.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/frontend/menu_navigation.h"

namespace {

engine::ui::Text* textOf(engine::Object* button) {
  engine::Object* text = button ? button->find("Text") : nullptr;
  return text ? text->get<engine::ui::Text>() : nullptr;
}

}  // namespace

void bindingsPage::start() {
  if (resetButton) resetButton->onClick.add(lifetime(), [this] {
    // Clearing waiting_ ends the wait before update() can schedule the menu keys' return, so it is
    // scheduled here.
    if (waiting_) restoreMenuKeys_ = true;
    waiting_.reset();
    Bindings::resetToDefaults();
    refresh();
  });
  if (!rows || !rowTemplate) return;
  for (int i = 0; i < Bindings::actionCount; ++i) {
    auto action = static_cast<Action>(i);
    engine::Object* row = runtime().instantiate(*rowTemplate, &rows->object());
    row->setActive(true);
    // Rows stack downwards: at a height of 40, row 3 sits at y = -120.
    if (auto* rect = row->get<engine::ui::RectTransform>()) rect->anchoredPosition = {0, -rowHeight * static_cast<float>(i)};
    if (engine::Object* label = row->find("Label"))
      if (auto* text = label->get<engine::ui::Text>()) text->text = Bindings::label(action);
    engine::Object* key = row->find("Key");
    engine::Object* pad = row->find("Pad");
    if (key)
      if (auto* b = key->get<engine::ui::Button>()) b->onClick.add(lifetime(), [this, action] { listen(action, false); });
    if (pad)
      if (auto* b = pad->get<engine::ui::Button>())
        b->onClick.add(lifetime(), [this, action] { listen(action, true); });
    rows_.push_back({textOf(key), textOf(pad)});
  }
  rows->sizeDelta.y = rowHeight * static_cast<float>(Bindings::actionCount);
  refresh();
}

void bindingsPage::listen(Action action, bool onPad) {
  if (onPad && !Bindings::hasPadBinding(action)) return;
  waiting_ = Waiting{action, onPad};
  setMenuKeys(false);
  refresh();
}

void bindingsPage::setMenuKeys(bool on) {
  // The navigation may sit on any ancestor, so the walk goes up to the root and switches each one
  // it meets.
  for (engine::Object* o = &object(); o; o = o->parent())
    if (auto* navigation = o->get<MenuNavigation>()) navigation->setEnabled(on);
}

void bindingsPage::update() {
  // The menu keys come back a frame after the binding took its key, so that key does nothing more.
  if (restoreMenuKeys_) {
    restoreMenuKeys_ = false;
    setMenuKeys(true);
  }
  if (!waiting_) return;
  auto& input = runtime().service<engine::Input>();
  std::optional<engine::Control> pressed = input.controlPressed(waiting_->onPad);
  if (!pressed) return;
  // Copied because the reset below destroys the waiting value, and refresh() must already see the
  // wait as over.
  Waiting w = *waiting_;
  waiting_.reset();
  restoreMenuKeys_ = true;
  // For the pause action Escape is taken as a binding like any other key; giving up leaves the old
  // binding in place.
  bool givesUp = !w.onPad && *pressed == engine::Control::key(engine::Key::Escape) && w.action != Action::pause;
  if (!givesUp) Bindings::set(w.action, w.onPad, *pressed);
  refresh();
}

void bindingsPage::refresh() {
  const auto& input = runtime().service<engine::Input>();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    auto action = static_cast<Action>(i);
    for (bool onPad : {false, true}) {
      const engine::Ref<engine::ui::Text>& text = onPad ? rows_[i].pad : rows_[i].key;
      if (!text) continue;
      std::vector<Action> others = Bindings::conflictsWith(action, onPad);
      if (waiting_ && waiting_->action == action && waiting_->onPad == onPad) {
        text->text = onPad ? "Press a pad button" : "Press a key";
      } else if (onPad && !Bindings::hasPadBinding(action)) {
        text->text = "Left stick";
      } else {
        text->text = input.controlLabel(Bindings::get(action, onPad));
        // Only the first conflicting action is named, however many share the control.
        if (!others.empty()) text->text += std::string("  (also ") + Bindings::label(others.front()) + ")";
      }
      text->color = others.empty() ? Color::white() : conflictColor;
    }
  }
  if (hint)
    hint->text = waiting_ ? "Escape keeps the binding as it was"
                          : "Choose a binding to change it. Keys are kept by their place on the keyboard.";
}
