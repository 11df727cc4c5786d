#pragma once
#include "common/color.h"
#include "engine/core/behaviour.h"

namespace engine {

class Runtime;
struct RenderSettings;

// The top of a body of water: its object's height over the footprint of its MeshFilter's shape.
// A camera below it sees through murky water: fog of `underwaterColor` that hides everything
// beyond `visibility` metres.
class WaterSurface : public Behaviour {
 public:
  Color underwaterColor{0.08f, 0.25f, 0.3f, 1};
  float visibility = 18;

  template <class R>
  static void reflect(R& r) {
    r.field("underwaterColor", &WaterSurface::underwaterColor).field("visibility", &WaterSurface::visibility);
  }

  // Whether a point lies below the surface, within its footprint.
  bool covers(Vec3 point) const;
  // The scene's look for an eye at `eye`: `settings` as they are, or with the murk of the water above it.
  static RenderSettings seenFrom(Runtime& runtime, Vec3 eye, const RenderSettings& settings);
};

}  // namespace engine
