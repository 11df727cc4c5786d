/*
 * Holds the zombie's motions as tables of keyed angles, together with the function that reads
 * them. Each clip is a local static, built at the first call and shared afterwards, so the
 * references stay good and clips can be told apart by address, as ZombiePose does with walk().
 * forState() leads from an animator state's name to a clip, and sample() turns one of its tracks
 * and a fraction into angles. The looping clips end on the angles they begin with, so they wrap
 * without a jump.
 */
#include "game/zombies/zombie_clips.h"

#include <cmath>

// Keys must stand in rising order of `at`, since the first one not yet passed ends the search.
// Outside the keys the first or last angles hold.
Vec3 ZombieClip::sample(const Track& track, float at) {
  const auto& keys = track.keys;
  if (keys.empty()) return {};
  if (at <= keys.front().at) return keys.front().euler;
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (at <= keys[i].at) {
      const Key &a = keys[i - 1], &b = keys[i];
      float t = b.at > a.at ? (at - a.at) / (b.at - a.at) : 1;
      // In walk() the left knee goes from 4 at 0.25 to 45 at 0.6. At 0.3375 t is 0.25, eased to
      // 0.156, which gives about 10.4 degrees where a straight line would give 14.25.
      t = t * t * (3 - 2 * t);  // ease in and out
      return Vec3::lerpUnclamped(a.euler, b.euler, t);
    }
  return keys.back().euler;
}

namespace zombieClips {

namespace {

// A swing back and forth about x: `from` at the start and end, `to` half way.
ZombieClip::Track swing(int bone, float from, float to, Vec3 extra = {}) {
  // swing(Torso, 8, 12) gives 8, 12 and 8 degrees at 0, 0.5 and 1. `extra` is added to all three
  // keys, so it is a constant tilt.
  return {bone, {{0, Vec3{from, 0, 0} + extra}, {0.5f, Vec3{to, 0, 0} + extra}, {1, Vec3{from, 0, 0} + extra}}};
}

}  // namespace

// Positive x tips a bone's far end backwards for limbs hanging down; arms reach forward at about -80.
const ZombieClip& idle() {
  static const ZombieClip clip{2.4f, true, {
      swing(Torso, 8, 12),
      swing(Head, 10, 4, {0, 0, -12}),
      swing(UpperArmL, -14, -6, {0, 0, -6}),
      swing(UpperArmR, -8, -16, {0, 0, 6}),
      swing(LowerArmL, -12, -18),
      swing(LowerArmR, -18, -10),
  }};
  return clip;
}

const ZombieClip& walk() {
  // The legs are half a clip apart. The right knee's keys are the left's moved on by 0.5, so its
  // peak of 45 falls at 0.1 instead of 0.6; its keys at 0 and 1 close the loop.
  static const ZombieClip clip{1.2f, true, {
      swing(Torso, 12, 16, {0, 0, 0}),
      swing(Head, 6, 12, {0, 0, 10}),
      swing(UpperArmL, -78, -66, {0, 0, -4}),
      swing(UpperArmR, -66, -80, {0, 0, 4}),
      swing(LowerArmL, -10, -20),
      swing(LowerArmR, -20, -10),
      {UpperLegL, {{0, {-24, 0, 0}}, {0.5f, {20, 0, 0}}, {1, {-24, 0, 0}}}},
      {UpperLegR, {{0, {20, 0, 0}}, {0.5f, {-24, 0, 0}}, {1, {20, 0, 0}}}},
      {LowerLegL, {{0, {8, 0, 0}}, {0.25f, {4, 0, 0}}, {0.6f, {45, 0, 0}}, {1, {8, 0, 0}}}},
      {LowerLegR, {{0, {4, 0, 0}}, {0.1f, {45, 0, 0}}, {0.5f, {8, 0, 0}}, {0.75f, {4, 0, 0}}, {1, {4, 0, 0}}}},
  }};
  return clip;
}

// Laid out like walk(), but shorter and with wider swings. ZombiePose also puts it in place of
// walk() for a fast agent.
const ZombieClip& run() {
  static const ZombieClip clip{0.7f, true, {
      swing(Torso, 20, 26),
      swing(Head, -4, 4),
      swing(UpperArmL, -95, -70),
      swing(UpperArmR, -70, -95),
      swing(LowerArmL, -25, -40),
      swing(LowerArmR, -40, -25),
      {UpperLegL, {{0, {-40, 0, 0}}, {0.5f, {30, 0, 0}}, {1, {-40, 0, 0}}}},
      {UpperLegR, {{0, {30, 0, 0}}, {0.5f, {-40, 0, 0}}, {1, {30, 0, 0}}}},
      {LowerLegL, {{0, {10, 0, 0}}, {0.6f, {80, 0, 0}}, {1, {10, 0, 0}}}},
      {LowerLegR, {{0, {10, 0, 0}}, {0.1f, {80, 0, 0}}, {0.5f, {10, 0, 0}}, {1, {10, 0, 0}}}},
  }};
  return clip;
}

// Both arms go up and slam down half way through the swing, when the blow lands.
const ZombieClip& attack() {
  // At 1.5 seconds the arms are highest after 0.45 and the blow lands after 0.75, so changing the
  // length moves both moments.
  static const ZombieClip clip{1.5f, false, {
      {Torso, {{0, {10, 0, 0}}, {0.3f, {-6, 0, 0}}, {0.5f, {28, 0, 0}}, {1, {10, 0, 0}}}},
      {Head, {{0, {6, 0, 0}}, {0.3f, {-14, 0, 0}}, {0.5f, {20, 0, 0}}, {1, {6, 0, 0}}}},
      {UpperArmL, {{0, {-75, 0, 0}}, {0.3f, {-150, 0, -10}}, {0.5f, {-45, 0, 0}}, {1, {-75, 0, 0}}}},
      {UpperArmR, {{0, {-75, 0, 0}}, {0.3f, {-150, 0, 10}}, {0.5f, {-45, 0, 0}}, {1, {-75, 0, 0}}}},
      {LowerArmL, {{0, {-15, 0, 0}}, {0.3f, {-40, 0, 0}}, {0.5f, {-5, 0, 0}}, {1, {-15, 0, 0}}}},
      {LowerArmR, {{0, {-15, 0, 0}}, {0.3f, {-40, 0, 0}}, {0.5f, {-5, 0, 0}}, {1, {-15, 0, 0}}}},
  }};
  return clip;
}

// Knocked back: the upper body jerks away, the arms fly up, then it gathers itself.
const ZombieClip& flinch() {
  // The jerk peaks after 0.15 seconds and the rest is recovery. The right leg has no track, so
  // ZombiePose keeps it at rest.
  static const ZombieClip clip{1.0f, false, {
      {Torso, {{0, {10, 0, 0}}, {0.15f, {-22, 0, 8}}, {1, {10, 0, 0}}}},
      {Head, {{0, {5, 0, 0}}, {0.15f, {-30, 0, -12}}, {1, {5, 0, 0}}}},
      {UpperArmL, {{0, {-40, 0, 0}}, {0.15f, {-30, 0, -45}}, {1, {-40, 0, 0}}}},
      {UpperArmR, {{0, {-40, 0, 0}}, {0.15f, {-30, 0, 45}}, {1, {-40, 0, 0}}}},
      {LowerArmL, {{0, {-10, 0, 0}}, {0.15f, {-50, 0, 0}}, {1, {-10, 0, 0}}}},
      {LowerArmR, {{0, {-10, 0, 0}}, {0.15f, {-50, 0, 0}}, {1, {-10, 0, 0}}}},
      {UpperLegL, {{0, {0, 0, 0}}, {0.15f, {-12, 0, 0}}, {1, {0, 0, 0}}}},
      {LowerLegL, {{0, {0, 0, 0}}, {0.15f, {20, 0, 0}}, {1, {0, 0, 0}}}},
  }};
  return clip;
}

// Names must match exactly, case included. On null ZombiePose leaves the bones untouched for that
// frame.
const ZombieClip* forState(std::string_view state) {
  if (state == "Idle") return &idle();
  if (state == "Walk") return &walk();
  if (state == "Run") return &run();
  if (state == "Attack") return &attack();
  if (state == "TakeDamage") return &flinch();
  return nullptr;
}

}  // namespace zombieClips
