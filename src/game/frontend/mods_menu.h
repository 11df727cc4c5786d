#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

// The Mods screen: every mod of the data folder in load order with its version, its state and,
// for one that failed, its errors; a button turns each on or off for the next start.
class ModsMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> modPanelTemplate;
  engine::Ref<engine::Object> content;
  engine::Ref<engine::ui::Text> emptyText;

  template <class R>
  static void reflect(R& r) {
    r.field("modPanelTemplate", &ModsMenu::modPanelTemplate)
        .field("content", &ModsMenu::content)
        .field("emptyText", &ModsMenu::emptyText);
  }

  void start() override;
};
