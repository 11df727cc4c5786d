#pragma once
#include <string>
#include <vector>

#include "common/vec.h"
#include "engine/core/asset.h"

namespace engine {

struct Keyframe {
  float time = 0;  // seconds into the clip
  Vec3 value;

  template <class R>
  static void reflect(R& r) {
    r.field("time", &Keyframe::time).field("value", &Keyframe::value);
  }
};

// The keys of one named child transform (a path below the animator's object, "" for the object itself),
// as offsets from its rest pose: position in local units, rotation as Euler angles in degrees.
struct TransformCurve {
  std::string path;
  std::vector<Keyframe> position;
  std::vector<Keyframe> rotation;

  template <class R>
  static void reflect(R& r) {
    r.field("path", &TransformCurve::path).field("position", &TransformCurve::position).field("rotation", &TransformCurve::rotation);
  }
};

// Keyframed motion of child transforms, played by an animator state that names it. Keys are in time
// order; values between keys are linear, and before the first or after the last key they hold.
class AnimationClip : public Asset {
 public:
  std::vector<TransformCurve> curves;

  template <class R>
  static void reflect(R& r) {
    r.field("curves", &AnimationClip::curves);
  }

  // Seconds from the first key to the last of all curves.
  float length() const;
  static Vec3 sample(const std::vector<Keyframe>& keys, float time);
};

}  // namespace engine
