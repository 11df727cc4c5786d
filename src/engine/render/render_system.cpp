/*
 * Turns the scene into one View per camera and hands each to the backend. A frame runs from
 * beginFrame through a drawView for each camera, lowest depth first, to finish, and the lists of
 * scene objects are gathered once and shared by all of them. A View takes merged static meshes
 * from the static batches and the other renderers one by one, both culled by frustum, distance and
 * size. It holds plain pointers into the scene, so it is good only while those objects live.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "common/mathf.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/bounds.h"
#include "engine/render/mesh_renderer.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/terrain.h"
#include "engine/render/water_surface.h"

namespace engine {
namespace {

// The cone's full angle in degrees becomes the cosine of its half: a spotAngle of 60 gives cos
// 30°, about 0.87.
LightItem lightItem(const Light& l) {
  const Object& o = l.object();
  return {l.type, o.position(), o.forward(), l.color, l.intensity, l.range,
          std::cos(l.spotAngle * 0.5f * mathf::deg2rad)};
}

}  // namespace

RenderSystem::RenderSystem() {
  settings.skybox = std::make_shared<Material>();
  settings.skybox->shader = ShaderKind::Sky;
  settings.skybox->tint = {0.35f, 0.55f, 0.9f, 1};
}

std::vector<Camera*> RenderSystem::cameras() const {
  std::vector<Camera*> list;
  for (Camera* c : Runtime::current().findAll<Camera>())
    if (c->isActiveAndEnabled()) list.push_back(c);
  // A stable sort, so cameras of equal depth keep the order findAll gave them.
  std::stable_sort(list.begin(), list.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return list;
}

View RenderSystem::buildView(const Camera& camera, float aspect) const { return buildView(camera, aspect, settings); }

RenderSystem::SceneParts RenderSystem::sceneParts() {
  Runtime& rt = Runtime::current();
  return {rt.findAll<MeshRenderer>(), rt.findAll<Terrain>(), rt.findAll<ParticleSystem>(), rt.findAll<Light>()};
}

View RenderSystem::buildView(const Camera& camera, float aspect, const RenderSettings& settings) const {
  return buildView(camera, aspect, settings, sceneParts());
}

View RenderSystem::buildView(const Camera& camera, float aspect, const RenderSettings& settings, const SceneParts& parts) const {
  View v;
  v.camera = &camera;
  v.view = camera.viewMatrix();
  v.projection = camera.projectionMatrix(aspect);
  v.eye = camera.object().position();
  // Built from projection times view, the frustum is in world space, which is why every box is
  // transformed by its model matrix before the test.
  Frustum frustum(v.projection * v.view);
  Runtime& rt = Runtime::current();
  // beyond the draw distance, or too small for their distance to show
  auto distanceTo = [&](const Bounds& box) { return Vec3::distance(Vec3::max(box.min, Vec3::min(v.eye, box.max)), v.eye); };
  // Distance runs to the nearest point of the box, so it is 0 with the eye inside. With
  // smallObjectCull at 0.01, a box 100 away is left out when its extents measure less than 1.
  auto outOfReach = [&](const Bounds& box) {
    float distance = distanceTo(box);
    return distance > settings.drawDistance ||
           (distance > settings.smallObjectCullFrom && box.extents().magnitude() < distance * settings.smallObjectCull);
  };
  // Costs next to nothing unless staticRenderersChanged was called since the last view; it must
  // come before the batches are read.
  statics_.update(rt, staticGeneration_);
  for (const auto& [key, batch] : statics_.batches()) {
    // Batches whose pieces are all gone stay in the map with no indices, and are passed over here.
    if (batch.mesh->indices.empty() || !camera.seesLayer(batch.layer)) continue;
    Bounds box = batch.mesh->bounds().transformed(batch.model);
    if (!frustum.intersects(box) || outOfReach(box)) {
      ++v.culled;
      continue;
    }
    v.items.push_back({batch.mesh.get(), batch.material, batch.model, 0});
  }
  for (MeshRenderer* r : parts.meshes) {
    const Object& o = r->object();
    // Static renderers are already drawn through their batches; without this test they would be
    // drawn twice.
    if (!r->enabled() || r->isStatic() || !camera.seesLayer(o.layer())) continue;
    const MeshFilter* f = o.get<MeshFilter>();
    if (!f) continue;
    const Mesh& mesh = f->shape();
    Mat4 model = Mat4::trs(o.position(), o.rotation(), o.lossyScale());
    Bounds box = mesh.bounds().transformed(model);
    if (!frustum.intersects(box) || outOfReach(box)) {
      ++v.culled;
      continue;
    }
    // One box for each submesh marks a mesh cut into chunks, each culled and given its level by
    // plain distance. Any other mesh has one level for all its submeshes, from distance divided by
    // size: extents of 2 at a distance of 40 ask for the level at 20. The tiny minimum keeps a
    // mesh of no size from dividing by zero.
    bool chunked = mesh.submeshBounds.size() == mesh.submeshes.size();
    // a whole mesh's level from its distance in its own sizes
    std::size_t wholeLod = chunked ? 0 : mesh.lodAt(distanceTo(box) / std::max(box.extents().magnitude(), 1e-6f));
    for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
      std::size_t lod = wholeLod;
      if (chunked) {
        Bounds part = mesh.submeshBounds[s].transformed(model);
        // A chunk dropped here does not add to `culled`, which counts whole renderers and batches.
        if (!frustum.intersects(part) || outOfReach(part)) continue;
        lod = mesh.lodAt(distanceTo(part));
      }
      const Material* m = r->materialOf(*f, s);
      v.items.push_back({&mesh, m, model, s, lod});
    }
  }
  v.time = Time::time();
  for (Terrain* t : parts.terrains)
    if (t->enabled() && camera.seesLayer(t->object().layer()) && t->grassTile()) v.terrains.push_back(t);
  for (ParticleSystem* p : parts.particles)
    if (p->enabled() && p->particleCount() > 0 && camera.seesLayer(p->object().layer())) v.particles.push_back(p);

  // The sun set in the settings wins over the first enabled directional light; further directional
  // lights are dropped. If the chosen one is inactive, no other takes its place and the view keeps
  // its default black sun of intensity 0.
  const Light* sun = settings.sun.get();
  for (Light* l : parts.lights) {
    if (!l->enabled()) continue;
    if (l->type == LightType::Directional) {
      if (!sun) sun = l;
      continue;
    }
    v.lights.push_back(lightItem(*l));
  }
  if (sun && sun->isActiveAndEnabled()) v.sun = lightItem(*sun);
  // Sorting has to come before the cut, so that of 12 lights the 8 nearest to the eye remain.
  // Squared distances give the same order without a root.
  std::sort(v.lights.begin(), v.lights.end(), [&](const LightItem& a, const LightItem& b) {
    return (a.position - v.eye).sqrMagnitude() < (b.position - v.eye).sqrMagnitude();
  });
  if (v.lights.size() > maxLights) v.lights.resize(maxLights);
  return v;
}

void RenderSystem::render() {
  if (!backend_) return;
  const Input& in = Runtime::current().service<Input>();
  backend_->beginFrame(in.screenWidth(), in.screenHeight(), postProcess(), settings);
  float aspect = static_cast<float>(in.screenWidth()) / static_cast<float>(in.screenHeight());
  SceneParts parts = sceneParts();
  for (Camera* c : cameras()) {
    const Vec3 eye = c->object().position();
    // Each camera gets its own copy of the look, so one under water leaves `settings` and the
    // other cameras unchanged.
    RenderSettings seen = WaterSurface::seenFrom(Runtime::current(), eye, settings);
    backend_->drawView(buildView(*c, aspect, seen, parts), seen);
  }
  backend_->finish();
}

const PostProcessVolume* RenderSystem::postProcess() const {
  for (PostProcessVolume* p : Runtime::current().findAll<PostProcessVolume>())
    if (p->enabled()) return p;
  return nullptr;
}

}  // namespace engine
