#pragma once
#include <cstdint>

#include "common/vec.h"

namespace engine {

// Walking bob: a figure-eight offset of `amount` units, one sway every 1/frequency seconds.
Vec3 headBob(float time, float amount, float frequency);

// A kick that springs back: kick() adds to it, step() eases it back to rest (exponentially,
// at `recovery` per second) and returns the current offset (pitch up in degrees, say).
struct Recoil {
  float recovery = 10;
  float offset = 0;
  void kick(float amount) { offset += amount; }
  float step(float dt);
};

// A shake that dies down: add() raises the strength, step() returns a jitter offset of that
// size (deterministic from its seed) and lets the strength fall at `decay` per second.
struct Shake {
  float decay = 3;
  float strength = 0;
  std::uint32_t seed = 1;
  void add(float amount) { strength += amount; }
  Vec3 step(float dt);
};

}  // namespace engine
