#pragma once

// One-shot requests of the touch controls, set by a control and cleared by the behaviour that acts on them.
class InputManager {
 public:
  static inline bool justFired1 = false;  // primary action pressed
  static inline bool justFired2 = false;  // secondary action pressed
};
