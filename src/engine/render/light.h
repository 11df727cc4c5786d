#pragma once
#include "common/color.h"
#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

// A light on its object: the sun (directional, shining along the object's +z), or a point or
// spot light (torches, headlights) that fades out at `range`.
class Light : public Behaviour {
 public:
  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;  // full cone, degrees

  template <class R>
  static void reflect(R& r) {
    // "type" names the component in data files, so data sets the kind of light as "lightType"
    r.field("type", &Light::type)
        .field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
  }
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::LightType> {
  static constexpr std::array<std::string_view, 3> names{"Directional", "Point", "Spot"};
};
