/*
 * Measures a clip and reads its key lists at a given time. Both functions rely on keys being in
 * time order.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

namespace engine {

// Counted from time 0, not from the first key; a clip without keys has length 0.
float AnimationClip::length() const {
  float end = 0;
  for (const TransformCurve& c : curves)
    for (const auto* keys : {&c.position, &c.rotation})
      if (!keys->empty()) end = std::max(end, keys->back().time);
  return end;
}

Vec3 AnimationClip::sample(const std::vector<Keyframe>& keys, float time) {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  // Finds the first key later than time; the checks around it guarantee a neighbour on each side.
  // With keys at 0 and 2, a time of 0.5 weighs b by 0.25.
  auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  if (after == keys.end()) return keys.back().value;
  const Keyframe& a = *(after - 1);
  const Keyframe& b = *after;
  float span = b.time - a.time;
  return Vec3::lerpUnclamped(a.value, b.value, span > 0 ? (time - a.time) / span : 1);
}

}  // namespace engine
