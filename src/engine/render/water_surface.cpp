/*
 * Decides whether an eye is under water and, if so, returns altered settings for that one view;
 * the scene's own settings stay unchanged.
 */
#include "engine/render/water_surface.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace engine {

bool WaterSurface::covers(Vec3 p) const {
  const Object& o = object();
  if (p.y >= o.position().y) return false;
  const MeshFilter* filter = o.get<MeshFilter>();
  if (!filter) return false;
  // The footprint is the box around the placed shape, so a turned surface also covers the box's
  // corners.
  Bounds box = filter->shape().bounds().transformed(Mat4::trs(o.position(), o.rotation(), o.lossyScale()));
  return p.x >= box.min.x && p.x <= box.max.x && p.z >= box.min.z && p.z <= box.max.z;
}

RenderSettings WaterSurface::seenFrom(Runtime& runtime, Vec3 eye, const RenderSettings& settings) {
  for (const WaterSurface* w : runtime.findAll<WaterSurface>())
    if (w->isActiveAndEnabled() && w->covers(eye)) {
      RenderSettings under = settings;
      under.fog = true;
      under.fogColor = w->underwaterColor * (0.3f + settings.ambientLight.g);
      under.fogColor.a = 1;
      under.fogStartDistance = 0;
      under.fogEndDistance = w->visibility;
      // A visibility of 18 draws to 27 at most, past the point where the fog is full.
      under.drawDistance = std::min(settings.drawDistance, w->visibility * 1.5f);
      return under;
    }
  return settings;
}

}  // namespace engine
