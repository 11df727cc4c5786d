/*
 * Rebuilds the button row from allPanels in awake() and ties the opening and closing of tabs to
 * the pointer state.
 */
#include "game/console/creative/creative_console_manager.h"

#include "engine/core/runtime.h"
#include "game/console/creative/console_menu_panel.h"
#include "game/console/creative/pointer_capture.h"

void CreativeConsoleManager::awake() {
  if (!panelParent || !pref_menuPanel) return;
  // The list is copied first, because destroying a child may change the list being walked.
  for (engine::Object* child : std::vector<engine::Object*>(panelParent->children())) runtime().destroy(child);
  for (const consolePanel& entry : allPanels) {
    engine::Object* button = engine::instantiate(*pref_menuPanel, panelParent.get());
    auto* panel = button->get<consoleMenuPanel>();
    if (!panel) continue;
    panel->UpdateMenu(entry._name, entry.icon, entry.menuGo);
    // Tabs start closed, so the first press opens one.
    if (entry.menuGo) entry.menuGo->setActive(false);
    panel->onShow.add(lifetime(), [] { freeCreativePointer(); });
    panel->onHide.add(lifetime(), [] { captureCreativePointer(); });
  }
}
