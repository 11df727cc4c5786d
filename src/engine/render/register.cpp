/*
 * Adds the render classes to the one global registry, each under a string equal to its C++ class
 * name. The string is the key, apart from the class itself, so renaming a class in C++ leaves its
 * registered name as it was.
 */
#include "engine/render/register.h"

#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/terrain.h"
#include "engine/render/water_surface.h"

namespace engine {

void registerRenderTypes() {
  Registry& r = Registry::global();
  r.add<Material>("Material");
  r.add<Model>("Model");
  r.add<MeshFilter>("MeshFilter");
  r.add<MeshRenderer>("MeshRenderer");
  r.add<Camera>("Camera");
  r.add<Light>("Light");
  r.add<ParticleSystem>("ParticleSystem");
  r.add<Terrain>("Terrain");
  r.add<PostProcessVolume>("PostProcessVolume");
  r.add<WaterSurface>("WaterSurface");
}

}  // namespace engine
