/*
 * Declares the button that links one option to its icon and label, and to the character screen.
 */
#pragma once
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/customize_option.h"

// One option button of the character screen.
class customizeTabScript : public engine::Behaviour {
 public:
  // Null until data or updateOption sets it; updateOption(nullptr) clears it but leaves the old
  // icon and label showing.
  std::shared_ptr<CustomizeOption> option;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> label;

  template <class R>
  static void reflect(R& r) {
    r.field("option", &customizeTabScript::option)
        .field("icon", &customizeTabScript::icon)
        .field("label", &customizeTabScript::label);
  }

  void awake() override;
  void updateOption(std::shared_ptr<CustomizeOption> _option);
  void onClick();
};
