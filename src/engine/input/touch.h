#pragma once
#include "common/vec.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Positions are pixels from the bottom-left corner, y up.
struct Touch {
  int fingerId = -1;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 deltaPosition;  // movement since the last frame
  // Made from the mouse: the UI takes the mouse itself and skips these.
  bool emulated = false;
};

}  // namespace engine
