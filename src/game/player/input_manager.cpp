/*
 * Holds input as static values that controls write and gameplay code reads, so neither side needs
 * a reference to the other. Some requests are set directly on the current player or its movement
 * handler and are dropped when there is none. The just... flags record an event, while firing1 and
 * running record a state that lasts until its release.
 */
#include "game/player/input_manager.h"

#include <algorithm>

#include "game/player/player_controller.h"
#include "game/player/player_movement_handler.h"

float InputManager::m_horizontalAxis = 0;
float InputManager::m_verticalAxis = 0;
float InputManager::m_mouseHorizontal = 0;
float InputManager::m_mouseVertical = 0;
bool InputManager::firing1 = false;
bool InputManager::justFired1 = false;
bool InputManager::justFired2 = false;
bool InputManager::justStartedRunning = false;
bool InputManager::justStoppedRunning = false;
bool InputManager::running = false;
bool InputManager::justReloaded = false;
bool InputManager::justCrouched = false;
bool InputManager::justLeftCar = false;

float InputManager::axis_horizontal() { return m_horizontalAxis; }
// Keeps the axis within -1 to 1: a value of 1.4 is stored as 1.
void InputManager::set_axis_horizontal(float value) { m_horizontalAxis = std::clamp(value, -1.0f, 1.0f); }
float InputManager::axis_vertical() { return m_verticalAxis; }
void InputManager::set_axis_vertical(float value) { m_verticalAxis = std::clamp(value, -1.0f, 1.0f); }

void InputManager::pressFire1() {
  firing1 = true;
  justFired1 = true;
  // The player has its own copy of the held state, which press and release must both update.
  if (playerController::instance) playerController::instance->isFiring1 = true;
}

void InputManager::releaseFire1() {
  firing1 = false;
  // A release also withdraws a press that hasn't been acted on yet.
  justFired1 = false;
  if (playerController::instance) playerController::instance->isFiring1 = false;
}

void InputManager::pressFire2() { justFired2 = true; }
void InputManager::releaseFire2() { justFired2 = false; }

void InputManager::interact() {
  if (playerController::instance) playerController::instance->justInteracted = true;
}

void InputManager::jump() {
  if (playerController::instance && playerController::instance->movementHandler)
    playerController::instance->movementHandler->justJumped = true;
}

void InputManager::Reload() { justReloaded = true; }
void InputManager::Crouch() { justCrouched = true; }
void InputManager::LeaveCar() { justLeftCar = true; }

void InputManager::startRunning() {
  justStartedRunning = true;
  // Start and stop cancel each other, so the latest call wins and both flags are never set
  // together.
  justStoppedRunning = false;
  running = true;
}

void InputManager::stoppedRunning() {
  justStartedRunning = false;
  justStoppedRunning = true;
  running = false;
}

// Resets the static values alone; flags already set on the player or its movement handler stay.
void InputManager::clear() {
  m_horizontalAxis = m_verticalAxis = m_mouseHorizontal = m_mouseVertical = 0;
  firing1 = justFired1 = justFired2 = false;
  justStartedRunning = justStoppedRunning = running = false;
  justReloaded = justCrouched = justLeftCar = false;
}
