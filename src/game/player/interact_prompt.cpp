/*
 * Works out afresh in lateUpdate() whether the key badge belongs on screen, from the prompt's text
 * and the player's control scheme, and writes the key's name only while it does.
 */
#include "game/player/interact_prompt.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/player/bindings.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement_handler.h"

void InteractPrompt::lateUpdate() {
  if (!prompt || !keyBadge) return;
  const auto& player = playerController::instance;
  // With no player or movement handler yet, this counts as the desktop scheme.
  bool touch = player && player->movementHandler && player->movementHandler->androidControls;
  bool shown = prompt->enabled() && !prompt->text.empty() && !touch;
  if (keyBadge->activeSelf() != shown) keyBadge->setActive(shown);
  // The badge names the interact binding as the player's keyboard prints it.
  if (engine::Object* label = shown ? keyBadge->find("Label") : nullptr)
    if (auto* text = label->get<engine::ui::Text>())
      text->text = engine::Runtime::current().service<engine::Input>().controlLabel(Bindings::key(Action::interact));
}
