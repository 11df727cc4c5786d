/*
 * Turns the drag of one finger into the camera axes. A touch that begins within the rectangle's
 * horizontal span claims the look until it ends or is cancelled, and other fingers are ignored
 * meanwhile.
 */
#include "game/player/fps_control.h"

#include "engine/app/preferences.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/player/input_manager.h"

void FPSControl::start() {
  rightFingerId = -1;
  const auto& input = engine::Runtime::current().service<engine::Input>();
  screenWidth = input.screenWidth();
  screenHeight = input.screenHeight();
  // A stored 0 counts as no setting and leaves the component's own sensitivity.
  if (float stored = engine::Preferences::getFloat(sensitivityPrefName); stored != 0) cameraSensitivity = stored;
}

void FPSControl::publish() {
  InputManager::set_axis_cameraHorizontal(lookInput.x);
  InputManager::set_axis_cameraVertical(lookInput.y);
}

void FPSControl::update() {
  auto w = static_cast<float>(screenWidth);
  for (const engine::Touch& touch : engine::Runtime::current().service<engine::Input>().touches()) {
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        // Anchors are fractions of the width: with 0.5 and 1 on a 1000-pixel screen, the finger
        // must land between x 500 and 1000.
        if (rightFingerId == -1 && thisRect && thisRect->anchorMin.x * w <= touch.position.x &&
            touch.position.x <= thisRect->anchorMax.x * w)
          rightFingerId = touch.fingerId;
        break;
      case engine::TouchPhase::Moved:
        if (touch.fingerId == rightFingerId) lookInput = touch.deltaPosition * cameraSensitivity * pixelScale;
        break;
      case engine::TouchPhase::Stationary:
        if (touch.fingerId != rightFingerId) break;
        lookInput = {};
        publish();
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        if (touch.fingerId != rightFingerId) break;
        lookInput = {};
        // Published before the id is cleared, since the call after the loop is then skipped and
        // the last turn would stay in the axes.
        publish();
        rightFingerId = -1;
        break;
    }
  }
  if (rightFingerId != -1) publish();
}
