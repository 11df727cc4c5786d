/*
 * Adds the creative behaviours to the engine's global registry, each under a name equal to its
 * class name.
 */
#include "game/console/creative/register.h"

#include "engine/core/registry.h"
#include "game/console/creative/console_item_slot.h"
#include "game/console/creative/console_menu_panel.h"
#include "game/console/creative/creative_console_manager.h"
#include "game/console/creative/creative_mode_handler.h"
#include "game/console/creative/menus_manager.h"

void registerCreativeTypes() {
  auto& registry = engine::Registry::global();
  // Data files know the types by these strings, so changing one means changing the data that uses
  // it.
  registry.add<creativeModeHandler>("creativeModeHandler");
  registry.add<CreativeConsoleManager>("CreativeConsoleManager");
  registry.add<consoleMenuPanel>("consoleMenuPanel");
  registry.add<MenusManager>("MenusManager");
  registry.add<consoleItemSlot>("consoleItemSlot");
}
