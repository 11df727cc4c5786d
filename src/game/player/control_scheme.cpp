/*
 * Both answers are read afresh at each call, so a changed preference counts at once; any nonzero
 * value means yes.
 */
#include "game/player/control_scheme.h"

#include "engine/app/preferences.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"

bool touchControlsChosen() {
  return engine::Runtime::current().service<engine::Input>().touchScreen || engine::Preferences::getInt(touchControlsPref) != 0;
}

bool touchControlsShownOnDesktop() { return engine::Preferences::getInt(showTouchControlsPref) != 0; }
