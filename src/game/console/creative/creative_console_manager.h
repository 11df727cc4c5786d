/*
 * Describes the authored panels and the parent their buttons are built under; awake() reads these
 * fields once, so later changes to allPanels do not reach the row.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"

// Builds the row of creative panel buttons, one for each authored panel.
class CreativeConsoleManager : public engine::Behaviour {
 public:
  struct consolePanel {
    std::string _name;
    std::shared_ptr<engine::ui::Sprite> icon;
    // Switched on and off, not created here; an entry without a tab still gets a button, whose
    // presses then do nothing.
    engine::Ref<engine::Object> menuGo;

    template <class R>
    static void reflect(R& r) {
      r.field("_name", &consolePanel::_name).field("icon", &consolePanel::icon).field("menuGo", &consolePanel::menuGo);
    }
  };

  engine::Ref<engine::Object> pref_menuPanel;
  std::vector<consolePanel> allPanels;
  engine::Ref<engine::Object> panelParent;

  template <class R>
  static void reflect(R& r) {
    r.field("pref_menuPanel", &CreativeConsoleManager::pref_menuPanel)
        .field("allPanels", &CreativeConsoleManager::allPanels)
        .field("panelParent", &CreativeConsoleManager::panelParent);
  }

  void awake() override;
};
