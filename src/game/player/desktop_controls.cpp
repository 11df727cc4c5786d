#include "game/player/desktop_controls.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/inventory_ui.h"
#include "game/persistence/save_data.h"
#include "game/player/control_scheme.h"
#include "game/player/hit_button.h"
#include "game/player/input_manager.h"
#include "game/player/pause_menu.h"
#include "game/player/player_controller.h"

void DesktopControls::update() {
  auto& input = engine::Input::current();
  // An open inventory screen takes Escape and the face buttons for itself.
  bool inventoryOpen = InventoryUI::instance && InventoryUI::instance->isOpen();
  bool pauseAsked = (input.getKeyDown(engine::Key::Escape) && !inventoryOpen) ||
                    input.getGamepadButtonDown(engine::GamepadButton::Start);
  if (pauseAsked && PauseMenu::instance) PauseMenu::instance->toggle();
  if (PauseMenu::instance && PauseMenu::instance->isOpen()) return;
  if (!inventoryOpen && input.getKeyDown(pointerKey)) togglePointer();
  showPointerHint();
  // With the pointer free the mouse belongs to the interface.
  if (input.cursorLock == engine::CursorLockMode::Locked) readMouse();
  readGamepad(inventoryOpen);
  if (!inventoryOpen) {
    if (input.getKeyDown(engine::Key::Alpha1)) useHotbarCell(0);
    if (input.getKeyDown(engine::Key::Alpha2)) useHotbarCell(1);
  }
}

void DesktopControls::togglePointer() {
  // A screen or menu that holds the pointer (and locks the look) gives it back when it closes.
  auto& player = playerController::instance;
  if (!player || player->LookLocked || player->isDriving) return;
  auto& input = engine::Input::current();
  bool free = input.cursorLock == engine::CursorLockMode::Locked;
  input.cursorLock = free ? engine::CursorLockMode::None : engine::CursorLockMode::Locked;
  input.cursorVisible = free;
}

void DesktopControls::showPointerHint() {
  if (!pointerHint) return;
  bool creative = SaveData::current() && SaveData::current()->creativeMode;
  bool wanted = !touchControlsChosen() && (creative || touchControlsShownOnDesktop());
  pointerHint->object().setActive(wanted);
  if (!wanted) return;
  bool free = engine::Input::current().cursorLock != engine::CursorLockMode::Locked;
  pointerHint->text = free ? "Tab: back to looking" : "Tab: pointer for the buttons";
}

void DesktopControls::useHotbarCell(int cell) {
  if (!HandsManager::instance) return;
  const engine::Ref<inventorySlot>& slot = cell == 0 ? HandsManager::instance->Slot1 : HandsManager::instance->Slot2;
  if (slot) slot->UseItem();
}

void DesktopControls::readMouse() {
  const auto& input = engine::Input::current();
  if (input.getMouseButtonDown(0)) InputManager::pressFire1();
  if (input.getMouseButtonUp(0)) InputManager::releaseFire1();
  if (input.getMouseButtonDown(1)) InputManager::pressFire2();
  if (input.getMouseButtonUp(1)) InputManager::releaseFire2();
}

void DesktopControls::readGamepad(bool inventoryOpen) {
  const auto& input = engine::Input::current();
  using engine::GamepadAxis, engine::GamepadButton;
  bool firing = input.gamepadAxis(GamepadAxis::RightTrigger) >= triggerPress;
  if (firing != firingByPad_) {
    firingByPad_ = firing;
    firing ? InputManager::pressFire1() : InputManager::releaseFire1();
  }
  bool aiming = input.gamepadAxis(GamepadAxis::LeftTrigger) >= triggerPress;
  if (aiming != aimingByPad_) {
    aimingByPad_ = aiming;
    aiming ? InputManager::pressFire2() : InputManager::releaseFire2();
  }
  Vec2 stick{input.gamepadAxis(GamepadAxis::LeftX), input.gamepadAxis(GamepadAxis::LeftY)};
  bool sprinting = stick.magnitude() >= sprintPush;
  if (sprinting != sprintingByStick_) {
    sprintingByStick_ = sprinting;
    sprinting ? InputManager::startRunning() : InputManager::stoppedRunning();
  }
  if (input.getGamepadButtonDown(GamepadButton::Back)) requestInventory();
  if (inventoryOpen) return;
  if (input.getGamepadButtonDown(GamepadButton::South)) InputManager::jump();
  if (input.getGamepadButtonDown(GamepadButton::East)) InputManager::Crouch();
  if (input.getGamepadButtonDown(GamepadButton::West)) InputManager::Reload();
  if (input.getGamepadButtonDown(GamepadButton::North)) {
    bool driving = playerController::instance && playerController::instance->isDriving;
    driving ? InputManager::LeaveCar() : InputManager::interact();
  }
  if (input.getGamepadButtonDown(GamepadButton::DpadLeft)) useHotbarCell(0);
  if (input.getGamepadButtonDown(GamepadButton::DpadRight)) useHotbarCell(1);
}

// A held button, trigger or stick must not stay held for the next player, nor for a revived one: a
// mouse button let go over the death screen, with the pointer free, is never read here.
void DesktopControls::onDisable() {
  InputManager::releaseFire1();
  InputManager::releaseFire2();
  if (sprintingByStick_) InputManager::stoppedRunning();
  firingByPad_ = aimingByPad_ = sprintingByStick_ = false;
}
