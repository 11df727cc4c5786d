/*
 * Turns a button press into a toggle of one menu tab, with the tab's own active flag as the only
 * record of whether it is open.
 */
#include "game/console/creative/console_menu_panel.h"

#include "engine/ui/button.h"

void consoleMenuPanel::awake() {
  if (auto* button = get<engine::ui::Button>()) button->onClick.add(lifetime(), [this] { _onPress(); });
}

void consoleMenuPanel::UpdateMenu(const std::string& newName, std::shared_ptr<engine::ui::Sprite> newImage,
                                  engine::Ref<engine::Object> newMenuTab) {
  if (menuName) menuName->text = newName;
  if (menuImage) menuImage->sprite = std::move(newImage);
  menuTab = std::move(newMenuTab);
}

void consoleMenuPanel::_onPress() {
  // A panel whose tab is unset ignores presses and raises neither event.
  if (!menuTab) return;
  if (menuTab->activeSelf()) {
    menuTab->setActive(false);
    onHide.raise();
  } else {
    menuTab->setActive(true);
    onShow.raise();
  }
}
