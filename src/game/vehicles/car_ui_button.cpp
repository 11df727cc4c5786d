/*
 * Turns presses of the button on the same object into input for the driving panel. Press and
 * release both go to hold, which sends full input for one and zero for the other.
 */
#include "game/vehicles/car_ui_button.h"

#include "engine/ui/button.h"
#include "game/player/input_manager.h"

void CarUiButton::awake() {
  auto* button = get<engine::ui::Button>();
  if (!button) return;
  button->onPress.add(lifetime(), [this] { hold(true); });
  button->onRelease.add(lifetime(), [this] { hold(false); });
}

void CarUiButton::hold(bool down) {
  // Leaving acts on the press alone and goes to InputManager, so it works without a panel.
  if (control == CarControl::Leave) {
    if (down) InputManager::LeaveCar();
    return;
  }
  if (!panel) return;
  float amount = down ? 1.0f : 0.0f;
  switch (control) {
    case CarControl::Forward: panel->CarAccelForward(amount); break;
    case CarControl::Back: panel->CarAccelBack(amount); break;
    case CarControl::Left: panel->CarSteer(-amount); break;
    case CarControl::Right: panel->CarSteer(amount); break;
    case CarControl::HandBrake: panel->CarHandBrake(down); break;
    case CarControl::Leave: break;
  }
}
