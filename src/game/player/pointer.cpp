/*
 * Sets the cursor lock, the cursor's visibility and the player's look lock from one flag; without
 * a player, only the cursor changes.
 */
#include "game/player/pointer.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/player/player_controller.h"

void setPointerFree(bool free) {
  engine::Input& input = engine::Runtime::current().service<engine::Input>();
  input.cursorLock = free ? engine::CursorLockMode::None : engine::CursorLockMode::Locked;
  input.cursorVisible = free;
  if (playerController::instance) playerController::instance->LookLocked = free;
}
