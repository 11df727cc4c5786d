#include "game/player/death_screen.h"

#include "game/player/spawn_handler.h"

// Bound when created: the screen starts hidden, and its buttons must work the first time it shows.
void DeathScreen::awake() {
  auto bind = [this](const engine::Ref<engine::ui::Button>& button, void (SpawnHandler::*choice)()) {
    if (button)
      button->onClick.add(lifetime(), [choice] {
        if (SpawnHandler::instance) (SpawnHandler::instance.get()->*choice)();
      });
  };
  bind(resetButton, &SpawnHandler::chooseResetPlayer);
  bind(reviveButton, &SpawnHandler::chooseRevivePlayer);
  bind(menuButton, &SpawnHandler::chooseBackToMenu);
}
