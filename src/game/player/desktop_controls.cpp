/*
 * Turns keyboard, mouse and gamepad controls into InputManager calls. Each update keeps a fixed
 * order: move axes, pause, pointer, mouse, gamepad, hotbar keys; an open pause panel ends it after
 * the second step. Bindings are looked up at every read, so no control is remembered here. The
 * pad's held controls are compared with three flags kept between frames, and onDisable sends the
 * releases and clears those flags.
 */
#include "game/player/desktop_controls.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/inventory_ui.h"
#include "game/net/client_connection.h"
#include "game/persistence/save_data.h"
#include "game/player/bindings.h"
#include "game/player/control_scheme.h"
#include "game/player/hit_button.h"
#include "game/player/input_manager.h"
#include "game/player/pause_menu.h"
#include "game/player/player_controller.h"

void DesktopControls::update() {
  auto& input = engine::Runtime::current().service<engine::Input>();
  // An open inventory screen takes Escape and the face buttons for itself.
  bool inventoryOpen = InventoryUI::instance && InventoryUI::instance->isOpen();
  Bindings::applyToAxes(input);
  // The pause key yields to an open inventory; the pad's pause control does not.
  bool pauseAsked = (input.getControlDown(Bindings::key(Action::pause)) && !inventoryOpen) ||
                    input.getControlDown(Bindings::pad(Action::pause));
  if (pauseAsked && PauseMenu::instance) PauseMenu::instance->toggle();
  // While the panel is open the pad is not read. A trigger let go meanwhile is noticed on the
  // first frame after, because its flag still says held.
  if (PauseMenu::instance && PauseMenu::instance->isOpen()) return;
  // In a co-op session Tab shows the players instead.
  if (!inventoryOpen && !ClientConnection::playing() && input.getKeyDown(pointerKey)) togglePointer();
  showPointerHint();
  // With the pointer free the mouse belongs to the interface.
  if (input.cursorLock == engine::CursorLockMode::Locked) readMouse();
  readGamepad(inventoryOpen);
  if (!inventoryOpen) {
    if (input.getControlDown(Bindings::key(Action::hotbar1))) useHotbarCell(0);
    if (input.getControlDown(Bindings::key(Action::hotbar2))) useHotbarCell(1);
  }
}

void DesktopControls::togglePointer() {
  // A screen or menu that holds the pointer (and locks the look) gives it back when it closes.
  auto& player = playerController::instance;
  if (!player || player->LookLocked || player->isDriving) return;
  auto& input = engine::Runtime::current().service<engine::Input>();
  // `free` is the state to come: a locked pointer becomes free and visible, any other becomes
  // locked and hidden.
  bool free = input.cursorLock == engine::CursorLockMode::Locked;
  input.cursorLock = free ? engine::CursorLockMode::None : engine::CursorLockMode::Locked;
  input.cursorVisible = free;
}

void DesktopControls::showPointerHint() {
  if (!pointerHint) return;
  bool creative = SaveData::current() && SaveData::current()->creativeMode;
  // No hint in a co-op session, since Tab does not free the pointer there.
  bool wanted = !touchControlsChosen() && (creative || touchControlsShownOnDesktop()) && !ClientConnection::playing();
  pointerHint->object().setActive(wanted);
  if (!wanted) return;
  bool free = engine::Runtime::current().service<engine::Input>().cursorLock != engine::CursorLockMode::Locked;
  pointerHint->text = free ? "Tab: back to looking" : "Tab: pointer for the buttons";
}

void DesktopControls::useHotbarCell(int cell) {
  if (!HandsManager::instance) return;
  // Any number but 0 means the second cell.
  const engine::Ref<inventorySlot>& slot = cell == 0 ? HandsManager::instance->Slot1 : HandsManager::instance->Slot2;
  if (slot) slot->UseItem();
}

void DesktopControls::readMouse() {
  const auto& input = engine::Runtime::current().service<engine::Input>();
  if (input.getControlDown(Bindings::key(Action::fire))) InputManager::pressFire1();
  if (input.getControlUp(Bindings::key(Action::fire))) InputManager::releaseFire1();
  if (input.getControlDown(Bindings::key(Action::aim))) InputManager::pressFire2();
  if (input.getControlUp(Bindings::key(Action::aim))) InputManager::releaseFire2();
}

void DesktopControls::readGamepad(bool inventoryOpen) {
  const auto& input = engine::Runtime::current().service<engine::Input>();
  using engine::GamepadAxis, engine::GamepadButton;
  bool firing = input.getControl(Bindings::pad(Action::fire));
  // Only a change is sent: a trigger held for 60 frames gives one press and, once let go, one
  // release. An idle pad therefore sends nothing and does not cancel a fire held with the mouse.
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
  // The push is the stick's length, so diagonals count: 0.7 on both axes gives about 0.99 and
  // sprints, 0.6 on both gives about 0.85 and does not. The sprint ends only when neither the
  // stick nor the bound control asks for it.
  bool sprinting = stick.magnitude() >= sprintPush || input.getControl(Bindings::pad(Action::sprint));
  if (sprinting != sprintingByStick_) {
    sprintingByStick_ = sprinting;
    sprinting ? InputManager::startRunning() : InputManager::stoppedRunning();
  }
  if (input.getControlDown(Bindings::pad(Action::inventory))) requestInventory();
  // The inventory request comes before this return, so it still goes out with the screen open. The
  // held controls are compared before it too, or a release would go unnoticed until the screen
  // closed.
  if (inventoryOpen) return;
  if (input.getControlDown(Bindings::pad(Action::jump))) InputManager::jump();
  if (input.getControlDown(Bindings::pad(Action::crouch))) InputManager::Crouch();
  if (input.getControlDown(Bindings::pad(Action::reload))) InputManager::Reload();
  if (input.getControlDown(Bindings::pad(Action::interact))) {
    // One control has two uses: it leaves the car while driving and interacts otherwise.
    bool driving = playerController::instance && playerController::instance->isDriving;
    driving ? InputManager::LeaveCar() : InputManager::interact();
  }
  if (input.getControlDown(Bindings::pad(Action::hotbar1))) useHotbarCell(0);
  if (input.getControlDown(Bindings::pad(Action::hotbar2))) useHotbarCell(1);
}

// A held button, trigger or stick must not stay held for the next player, nor for a revived one: a
// mouse button let go over the death screen, with the pointer free, is never read here.
void DesktopControls::onDisable() {
  // Both fire releases go out whoever pressed, since mouse presses leave no flag to test. The
  // sprint has its flag, so only one begun by the pad is stopped here.
  InputManager::releaseFire1();
  InputManager::releaseFire2();
  if (sprintingByStick_) InputManager::stoppedRunning();
  firingByPad_ = aimingByPad_ = sprintingByStick_ = false;
}
