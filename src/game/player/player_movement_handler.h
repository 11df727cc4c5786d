#pragma once
#include "engine/core/behaviour.h"

// Moves and turns the player; what firearms read of it: the look sensitivity they swap while aiming,
// and how much the player's pace widens their spread.
class playerMovementHandler : public engine::Behaviour {
 public:
  float sensitivity = 1;
  float recoilMultiplier = 1;  // 1 still, 1.2 walking, 1.5 sprinting
};
