#pragma once
#include "common/vec.h"

namespace engine::ui {

// One pointer (the mouse, id -1, or a finger) as the UI sees it. Positions are screen pixels, y up.
struct PointerEvent {
  int pointerId = -1;
  Vec2 position;
  Vec2 delta;          // since the last event of this pointer
  Vec2 pressPosition;  // where the press began
  float scroll = 0;
};

// Implemented by widgets that react to pointers. The UI offers an event to the behaviours of
// the hit object, then of its ancestors, until one returns true.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool pointerDown(const PointerEvent&) { return false; }
  // To the handler that took the press; `over` tells whether the pointer is still over it.
  virtual void pointerUp(const PointerEvent&, bool /*over*/) {}
  virtual bool drag(const PointerEvent&) { return false; }
  virtual bool scroll(const PointerEvent&) { return false; }
};

}  // namespace engine::ui
