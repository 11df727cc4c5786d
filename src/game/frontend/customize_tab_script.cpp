/*
 * Shows one option on a button and hands that option to the character screen when the button is
 * clicked.
 */
#include "game/frontend/customize_tab_script.h"

#include "engine/ui/button.h"
#include "game/frontend/char_customization.h"

void customizeTabScript::awake() {
  if (auto* button = get<engine::ui::Button>()) button->onClick.add(lifetime(), [this] { onClick(); });
}

void customizeTabScript::updateOption(std::shared_ptr<CustomizeOption> _option) {
  option = std::move(_option);
  if (!option) return;
  if (icon) {
    icon->sprite = option->icon;
    // Skin colours pass this cast too, being derived from HairColorObject; other options leave the
    // icon's tint as it was.
    if (auto* colored = dynamic_cast<HairColorObject*>(option.get())) icon->color = colored->color;
  }
  if (label) {
    label->richText = false;
    label->text = option->title;
  }
}

void customizeTabScript::onClick() {
  if (CharCustomization::instance) CharCustomization::instance->updateOption(option);
}
