#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

// Shows the creative panels and their menus in a creative world only.
class creativeModeHandler : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> consoleTabs;
  engine::Ref<engine::Object> consoleMenusTabs;

  template <class R>
  static void reflect(R& r) {
    r.field("consoleTabs", &creativeModeHandler::consoleTabs).field("consoleMenusTabs", &creativeModeHandler::consoleMenusTabs);
  }

  void awake() override;
};
