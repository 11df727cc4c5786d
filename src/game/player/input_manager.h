#pragma once

// Static input state that the on-screen controls write and the player's behaviours read. A one-shot
// flag stays set until the behaviour that acts on it clears it.
class InputManager {
 public:
  static inline bool firing1 = false;      // fire held
  static inline bool justFired1 = false;   // fire pressed
  static inline bool justFired2 = false;   // secondary (aim) pressed
  static inline bool justReloaded = false;  // reload requested
};
