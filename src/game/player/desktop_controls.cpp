#include "game/player/desktop_controls.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/inventory_ui.h"
#include "game/player/hit_button.h"
#include "game/player/input_manager.h"
#include "game/player/pause_menu.h"
#include "game/player/bindings.h"

void DesktopControls::update() {
  auto& input = engine::Input::current();
  bool typing = runtime().service<engine::ui::UiSystem>().focus() != nullptr;
  // An open inventory screen takes Escape and the face buttons for itself.
  bool inventoryOpen = InventoryUI::instance && InventoryUI::instance->isOpen();
  Bindings::applyToAxes(input);
  bool pauseAsked = (input.getControlDown(Bindings::key(Action::pause)) && !typing && !inventoryOpen) ||
                    input.getControlDown(Bindings::pad(Action::pause));
  if (pauseAsked && PauseMenu::instance) PauseMenu::instance->toggle();
  if (PauseMenu::instance && PauseMenu::instance->isOpen()) return;
  // With the pointer free the mouse belongs to the interface.
  if (input.cursorLock == engine::CursorLockMode::Locked) readMouse();
  readGamepad(inventoryOpen);
  if (!typing && !inventoryOpen) {
    if (input.getControlDown(Bindings::key(Action::hotbar1))) useHotbarCell(0);
    if (input.getControlDown(Bindings::key(Action::hotbar2))) useHotbarCell(1);
  }
}

void DesktopControls::useHotbarCell(int cell) {
  if (!HandsManager::instance) return;
  const engine::Ref<inventorySlot>& slot = cell == 0 ? HandsManager::instance->Slot1 : HandsManager::instance->Slot2;
  if (slot) slot->UseItem();
}

void DesktopControls::readMouse() {
  const auto& input = engine::Input::current();
  if (input.getControlDown(Bindings::key(Action::fire))) InputManager::pressFire1();
  if (input.getControlUp(Bindings::key(Action::fire))) InputManager::releaseFire1();
  if (input.getControlDown(Bindings::key(Action::aim))) InputManager::pressFire2();
  if (input.getControlUp(Bindings::key(Action::aim))) InputManager::releaseFire2();
}

void DesktopControls::readGamepad(bool inventoryOpen) {
  const auto& input = engine::Input::current();
  using engine::GamepadAxis, engine::GamepadButton;
  bool firing = input.getControl(Bindings::pad(Action::fire));
  if (firing != firingByPad_) {
    firingByPad_ = firing;
    firing ? InputManager::pressFire1() : InputManager::releaseFire1();
  }
  bool aiming = input.getControl(Bindings::pad(Action::aim));
  if (aiming != aimingByPad_) {
    aimingByPad_ = aiming;
    aiming ? InputManager::pressFire2() : InputManager::releaseFire2();
  }
  Vec2 stick{input.gamepadAxis(GamepadAxis::LeftX), input.gamepadAxis(GamepadAxis::LeftY)};
  bool sprinting = stick.magnitude() >= sprintPush || input.getControl(Bindings::pad(Action::sprint));
  if (sprinting != sprintingByStick_) {
    sprintingByStick_ = sprinting;
    sprinting ? InputManager::startRunning() : InputManager::stoppedRunning();
  }
  if (input.getControlDown(Bindings::pad(Action::inventory))) requestInventory();
  if (inventoryOpen) return;
  if (input.getControlDown(Bindings::pad(Action::jump))) InputManager::jump();
  if (input.getControlDown(Bindings::pad(Action::crouch))) InputManager::Crouch();
  if (input.getControlDown(Bindings::pad(Action::reload))) InputManager::Reload();
  if (input.getControlDown(Bindings::pad(Action::interact))) InputManager::interact();
  if (input.getControlDown(Bindings::pad(Action::hotbar1))) useHotbarCell(0);
  if (input.getControlDown(Bindings::pad(Action::hotbar2))) useHotbarCell(1);
}

// A held trigger or stick must not stay held for the next player.
void DesktopControls::onDisable() {
  if (firingByPad_) InputManager::releaseFire1();
  if (aimingByPad_) InputManager::releaseFire2();
  if (sprintingByStick_) InputManager::stoppedRunning();
  firingByPad_ = aimingByPad_ = sprintingByStick_ = false;
}
