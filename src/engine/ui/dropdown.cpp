/*
 * Keeps a selected index into the options and the geometry of the list that opens below the
 * control. show() and hide() keep expanded_ in step with the UI system's record of the open
 * drop-down. optionAt() and populateList() both count rows down from the top of listRect(), so a
 * press selects the row drawn under it.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void Dropdown::setValueWithoutNotify(int index) {
  // With 3 options, 7 becomes 2 and -1 becomes 0. An empty list is handled apart because
  // std::clamp does not allow an upper bound of -1 below 0.
  value_ = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
  refreshShownValue();
}

void Dropdown::setValue(int index) {
  int before = value_;
  setValueWithoutNotify(index);
  // Compares the clamped value, so asking for 7 while the last of 3 options is selected raises
  // nothing.
  if (value_ != before) onValueChanged.raise(value_);
}

void Dropdown::addOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  refreshShownValue();
}

void Dropdown::clearOptions() {
  options.clear();
  value_ = 0;
  refreshShownValue();
}

void Dropdown::refreshShownValue() {
  if (!captionText) return;
  captionText->text = options.empty() ? std::string() : options[static_cast<std::size_t>(value_)];
}

void Dropdown::show() {
  if (!interactable || options.empty() || expanded_) return;
  expanded_ = true;
  runtime().service<UiSystem>().setOpenDropdown(this);
}

void Dropdown::hide() {
  if (!expanded_) return;
  expanded_ = false;
  // Clears the record only if it still names this drop-down, so another one's entry is left alone.
  if (runtime().service<UiSystem>().openDropdown() == this) runtime().service<UiSystem>().setOpenDropdown(nullptr);
}

bool Dropdown::pointerDown(const PointerEvent&) {
  if (expanded_) hide();
  else show();
  return true;
}

float Dropdown::screenScale() const {
  Affine2 m = get<RectTransform>()->toScreen();
  // The root of the area scale gives one factor that rotation does not affect; axis scales of 2
  // and 8 give 4.
  return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

Rect Dropdown::listRect() const {
  Rect own = bounds(get<RectTransform>()->screenCorners());
  float h = itemHeight * screenScale() * static_cast<float>(options.size());
  return {own.x, own.y - h, own.width, h};
}

int Dropdown::optionAt(Vec2 p) const {
  Rect r = listRect();
  if (!r.contains(p) || options.empty()) return -1;
  // For rows 32 pixels high, a point 40 below the top gives 40 / 32 = 1, the second option. The
  // clamp covers the bottom edge, where the division yields one row too many.
  int fromTop = static_cast<int>((r.y + r.height - p.y) / (itemHeight * screenScale()));
  return std::clamp(fromTop, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::populateList(DrawList& list) const {
  Rect r = listRect();
  float scale = screenScale(), h = itemHeight * scale;
  list.quad({Vec2{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}},
            listColor);
  const Font& font = Font::standard();
  for (std::size_t i = 0; i < options.size(); ++i) {
    float top = r.y + r.height - h * static_cast<float>(i);
    if (static_cast<int>(i) == value_)
      list.quad({Vec2{r.x, top - h}, {r.x, top}, {r.x + r.width, top}, {r.x + r.width, top - h}}, selectedColor);
    TextLayout l = layoutText({{options[i], itemTextColor}}, font, itemFontSize * scale, 0);
    if (l.lines.empty()) continue;
    // Keeps an option within its row and matches the single x offset passed to text().
    l.lines.resize(1);
    list.text(l, {r.x + 10 * scale, top - (h - l.lineHeight) / 2}, {0}, itemFontSize * scale);
  }
}

}  // namespace engine::ui
