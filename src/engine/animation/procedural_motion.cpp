/*
 * Computes small camera-style offsets from time or from decaying state.
 */
#include "engine/animation/procedural_motion.h"

#include <cmath>

#include "common/mathf.h"

namespace engine {

Vec3 headBob(float time, float amount, float frequency) {
  // The absolute cosine peaks twice per sway, giving two vertical bobs for each swing from side to
  // side.
  float a = time * frequency * 2 * mathf::pi;
  return {std::sin(a) * amount, std::fabs(std::cos(a)) * amount * 0.5f, 0};
}

float Recoil::step(float dt) {
  offset *= std::exp(-recovery * dt);
  // Exponential decay never quite reaches zero, so tiny remainders are cut off.
  if (std::fabs(offset) < 1e-4f) offset = 0;
  return offset;
}

Vec3 Shake::step(float dt) {
  auto next = [this] {
    seed = seed * 1664525u + 1013904223u;
    // Uses the upper 24 bits, as the low bits of such a generator repeat quickly; the result lies
    // in [-1, 1).
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
  };
  Vec3 v{next() * strength, next() * strength, 0};
  strength = std::max(0.0f, strength - decay * dt);
  return v;
}

}  // namespace engine
