/*
 * Builds the view matrix from the object's pose and the projection from the lens fields, afresh on
 * each call.
 */
#include "engine/render/camera.h"

namespace engine {

Mat4 Camera::viewMatrix() const { return Mat4::view(object().position(), object().rotation()); }

Mat4 Camera::projectionMatrix(float aspect) const {
  return Mat4::perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

}  // namespace engine
