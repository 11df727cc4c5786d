/*
 * Shows the key badge beside a visible, non-empty prompt unless the player uses touch controls;
 * without a player, touch counts as off.
 */
#include "game/player/interact_prompt.h"

#include "game/player/player_controller.h"
#include "game/player/player_movement_handler.h"

void InteractPrompt::lateUpdate() {
  if (!prompt || !keyBadge) return;
  const auto& player = playerController::instance;
  bool touch = player && player->movementHandler && player->movementHandler->androidControls;
  bool shown = prompt->enabled() && !prompt->text.empty() && !touch;
  if (keyBadge->activeSelf() != shown) keyBadge->setActive(shown);
}
