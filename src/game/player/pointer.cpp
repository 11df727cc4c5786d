#include "game/player/pointer.h"

#include "engine/input/input.h"
#include "game/player/player_controller.h"

void setPointerFree(bool free) {
  engine::Input& input = engine::Input::current();
  input.cursorLock = free ? engine::CursorLockMode::None : engine::CursorLockMode::Locked;
  input.cursorVisible = free;
  if (playerController::instance) playerController::instance->LookLocked = free;
}
