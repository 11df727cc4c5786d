#pragma once
#include <string_view>
#include <vector>

#include "common/vec.h"

// The zombie's keyframed motions, made in code: per bone, Euler angles (degrees, on top of the rest
// pose) at fractions of the clip. Bones are numbered as the zombie's body parts.
struct ZombieClip {
  struct Key {
    float at;  // fraction of the clip, 0..1
    Vec3 euler;
  };
  struct Track {
    int bone;
    std::vector<Key> keys;
  };
  float length = 1;
  bool loop = true;
  std::vector<Track> tracks;

  // The angles of a track at a fraction of the clip, eased between keys.
  static Vec3 sample(const Track& track, float at);
};

namespace zombieClips {

enum Bone { Pelvis, Torso, UpperArmL, LowerArmL, UpperArmR, LowerArmR, Head, UpperLegL, LowerLegL, UpperLegR, LowerLegR };

const ZombieClip& idle();
const ZombieClip& walk();
const ZombieClip& run();
const ZombieClip& attack();
const ZombieClip& flinch();
// The clip an animator state plays; none for an unknown state.
const ZombieClip* forState(std::string_view state);

}  // namespace zombieClips
