/*
 * Switches cursor lock, cursor visibility and player look together, so one call moves all three
 * between menu and play.
 */
#include "game/console/creative/pointer_capture.h"

#include "engine/input/input.h"
#include "game/player/player_controller.h"

namespace {

void setPointer(bool free) {
  engine::Input& input = engine::Input::current();
  input.cursorLock = free ? engine::CursorLockMode::None : engine::CursorLockMode::Locked;
  input.cursorVisible = free;
  // With no player, only the cursor changes.
  if (playerController::instance) playerController::instance->LookLocked = free;
}

}  // namespace

void freeCreativePointer() { setPointer(true); }
void captureCreativePointer() { setPointer(false); }
