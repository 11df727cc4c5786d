#pragma once
#include <cstdint>

#include "common/color.h"
#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"
#include "engine/render/mat4.h"

namespace engine {

enum class CameraClear { Sky, SolidColor, DepthOnly };

// A view of the scene from its object, looking along +z. Cameras draw in ascending depth,
// each over the previous one; a DepthOnly camera (the weapon camera) keeps the picture and
// draws only the layers in its culling mask over it.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 1000;
  float depth = 0;
  std::uint32_t cullingMask = 0xffffffffu;
  CameraClear clearFlags = CameraClear::Sky;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

  template <class R>
  static void reflect(R& r) {
    r.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor);
  }

  bool seesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::CameraClear> {
  static constexpr std::array<std::string_view, 3> names{"Sky", "SolidColor", "DepthOnly"};
};
