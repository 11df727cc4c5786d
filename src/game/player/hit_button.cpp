/*
 * Connects the button on the same object to one action, chosen once in start, and passes its
 * presses on. Most actions go to InputManager as static requests; the inventory action sets a flag
 * on the inventory screen instead. The code that owns each flag's meaning runs elsewhere, so
 * nothing here waits for a result.
 */
#include "game/player/hit_button.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/inventory/inventory_ui.h"
#include "game/player/input_manager.h"
#include "game/player/player_controller.h"

void HitButton::start() {
  auto* button = get<engine::ui::Button>();
  if (!button) {
    engine::Log::warning("HitButton on " + object().name() + " has no button to listen to");
    return;
  }
  auto bind = [&](engine::ui::Button& b, void (HitButton::*press)(), void (HitButton::*release)()) {
    // The member pointer is captured by value because bind's parameters are gone by the time the
    // button is pressed. lifetime() is passed along with the handler to tie the subscription to
    // this behaviour.
    b.onPress.add(lifetime(), [this, press] { (this->*press)(); });
    // Null marks an action that has no release step.
    if (release) b.onRelease.add(lifetime(), [this, release] { (this->*release)(); });
  };
  // Read once, so changing action after start doesn't rebind the button.
  switch (action) {
    case Action::Fire: bind(*button, &HitButton::onClick, &HitButton::onRelease); break;
    case Action::Secondary: bind(*button, &HitButton::secondary, &HitButton::secondaryRelease); break;
    case Action::Interact: bind(*button, &HitButton::interact, nullptr); break;
    case Action::Jump: bind(*button, &HitButton::jump, nullptr); break;
    case Action::Inventory: bind(*button, &HitButton::inventory, nullptr); break;
    case Action::Reload: bind(*button, &HitButton::reload, nullptr); break;
    case Action::Crouch: bind(*button, &HitButton::crouch, nullptr); break;
    case Action::LeaveCar: bind(*button, &HitButton::leaveCar, nullptr); break;
  }
}

void HitButton::onClick() { InputManager::pressFire1(); }
void HitButton::onRelease() { InputManager::releaseFire1(); }
void HitButton::secondary() { InputManager::pressFire2(); }
void HitButton::secondaryRelease() { InputManager::releaseFire2(); }
void HitButton::interact() { InputManager::interact(); }
void HitButton::jump() { InputManager::jump(); }
void HitButton::reload() { InputManager::Reload(); }
void HitButton::crouch() { InputManager::Crouch(); }
void HitButton::leaveCar() { InputManager::LeaveCar(); }

void HitButton::inventory() { requestInventory(); }

void requestInventory() {
  if (!InventoryUI::instance) {
    engine::Log::info("Null inventory UI");
    return;
  }
  // Sets the request rather than flipping it, so two requests before it is handled count as one.
  InventoryUI::instance->inventoryInteract = true;
}
