/*
 * Follows one touch from landing to lifting and turns it into InputManager's move axes and running
 * state. thisFingerId holds the owning finger, or -1 when free. start() must have read the screen
 * size before update() can test the zones, which are given as fractions of it.
 */
#include "game/player/joystick_script.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/player/input_manager.h"

// Compares only the anchors, edges included: anchors 0 to 0.5 on a 1000 wide screen accept x from
// 0 to 500.
bool inAnchorZone(const engine::ui::RectTransform& zone, Vec2 p, int screenWidth, int screenHeight) {
  auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  return zone.anchorMin.x * w <= p.x && p.x <= zone.anchorMax.x * w && zone.anchorMin.y * h <= p.y &&
         p.y <= zone.anchorMax.y * h;
}

void JoystickScript::start() {
  const auto& input = engine::Runtime::current().service<engine::Input>();
  screenWidth = input.screenWidth();
  screenHeight = input.screenHeight();
  showGraphics(false);
}

void JoystickScript::showGraphics(bool visible) {
  if (joystickGfx) joystickGfx->setEnabled(visible);
  if (sprintImage) sprintImage->setEnabled(visible);
}

void JoystickScript::update() {
  for (const engine::Touch& touch : engine::Runtime::current().service<engine::Input>().touches()) {
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        // A second finger in the zone is ignored while the first holds the stick.
        if (thisFingerId == -1 && thisRect && inAnchorZone(*thisRect, touch.position, screenWidth, screenHeight)) {
          showGraphics(true);
          if (joystick) joystick->setScreenPosition(touch.position);
          if (joystickHandle) joystickHandle->setScreenPosition(touch.position);
          origin = touch.position;
          thisFingerId = touch.fingerId;
        }
        break;
      case engine::TouchPhase::Moved: {
        if (touch.fingerId != thisFingerId) break;
        Vec2 d = touch.position - origin;
        float length = d.magnitude();
        // A drag of (3, 4) gives (0.6, 0.8); a finger still at its origin gives zero instead of a
        // division by zero.
        Vec2 direction = length > 1e-5f ? d / length : Vec2{};
        InputManager::set_axis_horizontal(direction.x);
        InputManager::set_axis_vertical(direction.y);
        if (joystickHandle) joystickHandle->setScreenPosition(touch.position);
        bool inSprint = sprintRect && inAnchorZone(*sprintRect, touch.position, screenWidth, screenHeight);
        // Checking running first limits these calls to a change of state instead of repeating them
        // on each move.
        if (inSprint && !InputManager::running) InputManager::startRunning();
        else if (!inSprint && InputManager::running) InputManager::stoppedRunning();
        break;
      }
      case engine::TouchPhase::Stationary: break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        if (touch.fingerId != thisFingerId) break;
        InputManager::stoppedRunning();
        // Nothing else here resets the axes, so the last direction would otherwise outlive the
        // touch.
        InputManager::set_axis_horizontal(0);
        InputManager::set_axis_vertical(0);
        showGraphics(false);
        thisFingerId = -1;
        break;
    }
  }
}
