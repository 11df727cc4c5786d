/*
 * Loads the main menu scene when the button on the same object is clicked; without a button,
 * nothing is wired.
 */
#include "game/frontend/main_menu_button.h"

#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"

void mainMenuButton::awake() {
  if (auto* button = get<engine::ui::Button>()) button->onClick.add(lifetime(), [this] { goToMenu(); });
}

void mainMenuButton::goToMenu() { engine::Runtime::current().service<engine::SceneManager>().loadScene(menuScene); }
