/*
 * Binds the button on its object to one of three ways back. `action` is read at each press, so
 * changing it later needs no new binding.
 */
#include "game/frontend/back_to_screen_btn.h"

#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "game/frontend/menu_manager.h"

void backToScreenBtn::awake() {
  auto* button = get<engine::ui::Button>();
  if (!button) return;
  button->onClick.add(lifetime(), [this] {
    switch (action) {
      case Action::mainScreen: OnClick(); break;
      case Action::scene: changeScene(); break;
      case Action::deactivate: deactivate(); break;
    }
  });
}

void backToScreenBtn::OnClick() {
  // Without a registered menu manager the press does nothing.
  if (MenuManager::instance) MenuManager::instance->switchMode(MenuManager::screenModes::main);
}

void backToScreenBtn::changeScene() { engine::Runtime::current().service<engine::SceneManager>().loadScene(sceneIndex); }

void backToScreenBtn::deactivate() {
  if (screenToToggle) screenToToggle->setActive(false);
}
