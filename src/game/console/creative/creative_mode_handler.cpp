/*
 * Reads the save's creative flag once, in awake(); with no current save, both objects are switched
 * off.
 */
#include "game/console/creative/creative_mode_handler.h"

#include "game/persistence/save_data.h"

void creativeModeHandler::awake() {
  bool creative = SaveData::current() && SaveData::current()->creativeMode;
  if (consoleTabs) consoleTabs->setActive(creative);
  if (consoleMenusTabs) consoleMenusTabs->setActive(creative);
}
