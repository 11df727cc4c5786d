/*
 * Sets up objects, cameras and lights in a runtime and checks the View that buildView gathers from
 * them: which items are drawn, which are culled, at what level of detail and merged into which
 * meshes. A view is a snapshot, so after changing the scene the tests build a new one. Other tests
 * skip the view and ask meshes, materials, particles, icons, terrain, post processing and water
 * directly. Components that begin work on their own, such as particle systems, need a frame to run
 * before they are checked.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "support/runtime_fixture.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::RuntimeTest;

namespace {

// Supplies a runtime with short ways to fill it. A drawable box needs both a MeshFilter, which
// says what shape it has, and a MeshRenderer, which draws it.
class RenderTest : public RuntimeTest {
 protected:
  Object* box(const char* name, Vec3 at, int layer = 0) {
    Object* o = runtime->create(name);
    o->setPosition(at);
    o->setLayer(layer);
    o->add<MeshFilter>()->primitive = PrimitiveType::Box;
    o->add<MeshRenderer>();
    return o;
  }
  // The camera is left at the origin looking along +z, which is why the tests put what should be
  // seen at positive z. Bit n of the mask lets layer n through.
  Camera* camera(float depth, std::uint32_t mask) {
    Object* o = runtime->create("Camera");
    auto* c = o->add<Camera>();
    c->depth = depth;
    c->cullingMask = mask;
    return c;
  }
  RenderSystem& render() { return runtime->service<RenderSystem>(); }
};

TEST_F(RenderTest, ViewsKeepWhatTheCameraSeesAndCullTheRest) {
  Camera* cam = camera(0, 0xffffffffu);
  box("ahead", {0, 0, 10});
  box("behind", {0, 0, -10});
  box("far left", {-100, 0, 10});
  box("beyond the far plane", {0, 0, 2000});
  // The box's centre is just outside the view but its left side, at 5.3, is inside, so culling by
  // the centre alone would lose it.
  box("straddling the edge", {5.8f, 0, 10});  // the view's half width at z=10 is 16/9 * tan(30°) * 10 = 5.77
  View v = render().buildView(*cam, 16.0f / 9.0f);
  EXPECT_EQ(v.items.size(), 2u);
  EXPECT_EQ(v.culled, 3);
  // Turned right round, the camera has only the box at z -10 before it.
  cam->object().setEulerAngles({0, 180, 0});
  EXPECT_EQ(render().buildView(*cam, 16.0f / 9.0f).items.size(), 1u);
}

TEST_F(RenderTest, WeaponCameraDrawsOnlyItsLayerOverThePlayerView) {
  const int equipped = 8;
  // The weapon camera is created first but has the greater depth, so the order checked below must
  // come from depth and not from creation. The two masks are complements: a box goes to one camera
  // or the other.
  Camera* weapon = camera(1, 1u << equipped);
  weapon->clearFlags = CameraClear::DepthOnly;
  Camera* player = camera(0, ~(1u << equipped));
  box("world", {0, 0, 5});
  box("gun", {0, 0, 1}, equipped);
  std::vector<Camera*> order = render().cameras();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], player);
  EXPECT_EQ(order[1], weapon);
  EXPECT_EQ(render().buildView(*player, 1).items.size(), 1u);
  View w = render().buildView(*weapon, 1);
  ASSERT_EQ(w.items.size(), 1u);
  // Row 2, column 3 of the model matrix holds the z of the translation, which tells the gun from
  // the world box at z 5.
  EXPECT_FLOAT_EQ(w.items[0].model.at(2, 3), 1);  // the gun, at z = 1
  weapon->setEnabled(false);
  EXPECT_EQ(render().cameras().size(), 1u);
}

TEST_F(RenderTest, InactiveOrDisabledRenderersAreNotDrawn) {
  Camera* cam = camera(0, 0xffffffffu);
  Object* a = box("a", {0, 0, 10});
  Object* b = box("b", {1, 0, 10});
  // Two separate switches are tried: the whole object for one box, just the renderer component for
  // the other.
  a->setActive(false);
  b->get<MeshRenderer>()->setEnabled(false);
  EXPECT_TRUE(render().buildView(*cam, 1).items.empty());
}

TEST_F(RenderTest, StaticRenderersAreDrawnMergedBySquareAndMaterialAndFollowWhatComesAndGoes) {
  Camera* cam = camera(0, 0xffffffffu);
  // The two materials have equal contents, so keeping their pieces apart has to go by which object
  // a piece points to.
  auto stone = std::make_shared<Material>(), wood = std::make_shared<Material>();
  auto piece = [&](Vec3 at, const std::shared_ptr<Material>& m) {
    Object* o = box("piece", at);
    o->get<MeshRenderer>()->materials = {m};
    o->get<MeshRenderer>()->setStatic(true);
    return o;
  };
  for (int i = 0; i < 3; ++i) piece({static_cast<float>(i) * 2, 0, 10}, stone);
  Object* plank = piece({0, 2, 10}, wood);
  // Exactly one cell further along z lands in the neighbouring square wherever the borders between
  // squares lie.
  Object* far = piece({0, 0, 10 + StaticBatches::cellSize}, stone);  // the next square on
  box("moving", {2, 2, 10});
  // Builds a fresh view on every call, so a change to the scene shows in the next call. Materials
  // are matched by pointer, and a null one finds the box that was given none.
  auto itemsOf = [&](const Material* m) {
    std::vector<DrawItem> found;
    for (const DrawItem& item : render().buildView(*cam, 1).items)
      if (item.material == m) found.push_back(item);
    return found;
  };
  auto vertices = [](const DrawItem& item) { return item.mesh->vertices.size(); };
  ASSERT_EQ(itemsOf(stone.get()).size(), 2u) << "one for each square";
  ASSERT_EQ(itemsOf(wood.get()).size(), 1u);
  EXPECT_EQ(itemsOf(nullptr).size(), 1u) << "the renderer that is not static, on its own";
  std::size_t threeBoxes = vertices(itemsOf(stone.get())[0]);
  EXPECT_EQ(threeBoxes, 3 * Mesh::primitive(PrimitiveType::Box)->vertices.size());
  // where a piece stands: the merged mesh's bounds hold the boxes at their places
  DrawItem planks = itemsOf(wood.get())[0];
  // The bounds go through the item's model matrix because the mesh's own vertices need not be in
  // world space. The plank at y 2, z 10 then reaches from 1.5 upwards and to 10.5 in z.
  Bounds placed = planks.mesh->bounds().transformed(planks.model);
  EXPECT_NEAR(placed.min.y, 1.5f, 1e-4f);
  EXPECT_NEAR(placed.max.z, 10.5f, 1e-4f);

  // a piece destroyed, one put to sleep and one placed: the merged meshes follow
  runtime->destroyImmediate(plank);
  // With the far piece asleep its square has nothing left to draw, so stone drops to one item,
  // while the new piece joins the near square: three boxes become four.
  far->setActive(false);
  piece({4, 2, 10}, stone);
  EXPECT_TRUE(itemsOf(wood.get()).empty());
  ASSERT_EQ(itemsOf(stone.get()).size(), 1u);
  EXPECT_EQ(vertices(itemsOf(stone.get())[0]), threeBoxes / 3 * 4);
  // no longer static: on its own again
  far->setActive(true);
  far->get<MeshRenderer>()->setStatic(false);
  // The merged mesh comes first and the lone box second; the next line relies on that order when
  // it reads item 1.
  EXPECT_EQ(itemsOf(stone.get()).size(), 2u);
  EXPECT_EQ(vertices(itemsOf(stone.get())[1]), Mesh::primitive(PrimitiveType::Box)->vertices.size());
}

TEST_F(RenderTest, SunIsTheSetLightOrTheFirstDirectionalOne) {
  Camera* cam = camera(0, 0xffffffffu);
  Object* s = runtime->create("sun");
  // A pitch of 90 degrees turns the light's forward direction straight down, giving a direction of
  // y -1.
  s->setEulerAngles({90, 0, 0});
  auto* sun = s->add<Light>();
  sun->type = LightType::Directional;
  sun->intensity = 0.7f;
  Object* torch = runtime->create("torch");
  // The torch keeps its default type and still ends up in the list of lights, which holds it
  // alone: the sun is passed on separately.
  torch->add<Light>()->range = 5;
  View v = render().buildView(*cam, 1);
  EXPECT_FLOAT_EQ(v.sun.intensity, 0.7f);
  EXPECT_NEAR(v.sun.direction.y, -1, 1e-5f);
  ASSERT_EQ(v.lights.size(), 1u);
  EXPECT_FLOAT_EQ(v.lights[0].range, 5);
}

TEST_F(RenderTest, MaterialColourProperties) {
  Material m;
  m.setColor("_Color", Color::red());
  m.setColor("_Tint", Color::blue());
  EXPECT_EQ(m.getColor("_Color"), Color::red());
  EXPECT_EQ(m.getColor("_Tint"), Color::blue());
  // The capture has to exist before the unknown name is set. Setting it must leave a log line and
  // must not spill over into _Color.
  LogCapture log;
  m.setColor("_Glow", Color::green());
  EXPECT_EQ(m.getColor("_Color"), Color::red());
  EXPECT_FALSE(log.lines.empty());
}

TEST(Mesh, PrimitivesHaveTheirUsualSizes) {
  auto size = [](PrimitiveType t) {
    const Bounds& b = Mesh::primitive(t)->bounds();
    return b.max - b.min;
  };
  EXPECT_EQ(size(PrimitiveType::Box), (Vec3{1, 1, 1}));
  EXPECT_NEAR(size(PrimitiveType::Sphere).y, 1, 1e-4f);
  EXPECT_NEAR(size(PrimitiveType::Capsule).y, 2, 1e-4f);
  EXPECT_NEAR(size(PrimitiveType::Cylinder).y, 2, 1e-4f);
  EXPECT_NEAR(size(PrimitiveType::Plane).x, 10, 1e-4f);
  // The height function rises from 0 to 1 along x and is multiplied by the size's y, so the top is
  // at 10. Every second sample makes a 3 x 3 grid with 8 on its edge, hence 8 copies; the full
  // level has 4 x 4 quads of 6 indices.
  auto t = Mesh::terrain(5, {40, 10, 20}, [](float u, float) { return u; });
  EXPECT_EQ(t->vertices.size(), 25u + 8u) << "5 x 5 samples, and a copy below each edge sample the coarser levels use";
  EXPECT_EQ(t->range(0, 0).count, 4u * 4u * 6u);
  EXPECT_EQ(t->bounds().max, (Vec3{40, 10, 20}));
  for (const Vertex& v : t->vertices) EXPECT_GT(v.normal.y, 0);
}

TEST_F(RenderTest, ParticlesEmitAtTheirRateAgeAndStop) {
  Object* o = runtime->create("smoke");
  auto* p = o->add<ParticleSystem>();
  // At 10 a second the second call would pass the cap of 15. At 3.5 s the first ten are at least
  // 2.5 s old, past their life of 2; at 4.5 s that holds for the last ones too.
  p->emissionRate = 10;
  p->startLifetime = 2;
  p->maxParticles = 15;
  frames(1, 0);  // start: playOnAwake
  EXPECT_TRUE(p->isPlaying());
  p->simulate(1.0f);
  EXPECT_EQ(p->particleCount(), 10);
  p->simulate(1.0f);
  EXPECT_EQ(p->particleCount(), 15);  // capped
  p->stop();
  p->simulate(1.5f);
  EXPECT_LT(p->particleCount(), 15);  // the first ones died
  p->simulate(1.0f);
  EXPECT_EQ(p->particleCount(), 0);
  p->play();
  p->stop(true);
  EXPECT_EQ(p->particleCount(), 0);
  // Emitting by hand works while the system is stopped, and a new particle still has its start
  // colour.
  p->emit(3);
  EXPECT_EQ(p->particleCount(), 3);
  EXPECT_EQ(p->colorOf(p->particles()[0]), p->startColor);
}

TEST_F(RenderTest, OneShotEmitterStopsAfterItsDuration) {
  auto* p = runtime->create("burst")->add<ParticleSystem>();
  p->looping = false;
  p->duration = 0.5f;
  frames(1, 0);
  // 0.4 s is within the duration of 0.5, and 0.2 more passes it; a looping system would play on.
  p->simulate(0.4f);
  EXPECT_TRUE(p->isPlaying());
  p->simulate(0.2f);
  EXPECT_FALSE(p->isPlaying());
}

}  // namespace

#include "engine/render/icon.h"

namespace {

TEST_F(RenderTest, IconsShowTheModelAndAreNeverBlank) {
  Object* item = runtime->createTemplate("Axe");
  Object* head = runtime->createTemplate("Head", item);
  // The head sits a metre above the item's origin, so the icon must be framed around the model for
  // its middle pixel to show red.
  head->setLocalPosition({0, 1, 0});
  head->add<MeshFilter>()->primitive = PrimitiveType::Box;
  head->add<MeshRenderer>()->material().color = Color::red();
  auto icon = renderIcon(*item, 32);
  ASSERT_EQ(icon->width(), 32);
  Color centre = icon->pixel(16, 16), corner = icon->pixel(0, 0);
  EXPECT_EQ(corner.a, 0);
  EXPECT_EQ(centre.a, 1);
  EXPECT_GT(centre.r, centre.g + 0.2f);
  // An item with no mesh at all still gets an opaque pixel in the middle.
  auto empty = renderIcon(*runtime->createTemplate("Nothing"), 16);
  EXPECT_EQ(empty->pixel(8, 8).a, 1);
}

}  // namespace

#include "engine/render/post_process_volume.h"
#include "engine/render/terrain.h"

namespace {

TEST_F(RenderTest, TerrainSamplesItsHeightsAndGrowsGrass) {
  Object* o = runtime->create("ground");
  o->setPosition({-10, 2, -10});
  auto* t = o->add<Terrain>();
  t->resolution = 3;
  t->size = {20, 4, 20};
  // Heights are fractions of the size's y, on top of the object's own y of 2. The peak gives 2 + 1
  // * 4 = 6, and halfway to its neighbour 10 m away 2 + 0.5 * 4 = 4.
  t->heights = {0, 0, 0, 0, 1, 0, 0, 0, 0};  // a peak in the middle
  t->grassBlades = 640;  // 102 on each 8 m tile of the 400 m² ground
  t->rebuild();
  EXPECT_FLOAT_EQ(t->sampleHeight({0, 0, 0}), 2 + 4);
  EXPECT_FLOAT_EQ(t->sampleHeight({-5, 0, 0}), 2 + 2);
  EXPECT_FLOAT_EQ(t->sampleHeight({-100, 0, -100}), 2);  // the nearest corner
  ASSERT_TRUE(t->grassTile());
  // 640 blades / 400 m² * 64 m² = 102.4, cut to 102, with one triangle for a blade.
  EXPECT_EQ(t->grassTile()->indices.size(), 102u * 3);
  float rank = 0;
  for (const Vertex& blade : t->grassTile()->vertices) {
    EXPECT_GE(blade.position.x, -0.1f);
    EXPECT_LE(blade.position.z, Terrain::grassTileSize + 0.1f);
    EXPECT_GE(blade.uv.x, rank) << "blades in order of rank, so a density draws the first ones";
    rank = blade.uv.x;
  }
  EXPECT_LT(rank, 1);
  EXPECT_EQ(o->get<MeshFilter>()->shape().range(0, 0).count, 4u * 6) << "2 x 2 quads of the 3 x 3 samples";
  EXPECT_FLOAT_EQ(t->grassAt(1, 1), 1) << "grass everywhere unless told";
  // Index 4 is the middle of the 3 x 3 samples, so only the grass at (1, 1) is half as dense and
  // the corner has none.
  t->grassAmount = {0, 0, 0, 0, 0.5f, 0, 0, 0, 0};
  EXPECT_FLOAT_EQ(t->grassAt(1, 1), 0.5f);
  EXPECT_FLOAT_EQ(t->grassAt(0, 0), 0);
  Camera* cam = camera(0, 0xffffffffu);
  cam->object().setPosition({0, 10, -30});
  EXPECT_EQ(render().buildView(*cam, 1).terrains.size(), 1u);
}

TEST_F(RenderTest, PostProcessingFollowsItsVolume) {
  // Having no enabled volume is a normal state, reported as null.
  EXPECT_EQ(render().postProcess(), nullptr);
  auto* volume = runtime->create("pp")->add<PostProcessVolume>();
  EXPECT_EQ(render().postProcess(), volume);
  volume->setEnabled(false);  // the graphics tier's switch
  EXPECT_EQ(render().postProcess(), nullptr);
}

}  // namespace

#include "engine/render/water_surface.h"

namespace {

TEST_F(RenderTest, DistantAndTinyThingsAndUnseenTerrainChunksAreLeftOut) {
  Camera* cam = camera(0, 0xffffffffu);
  render().settings.drawDistance = 100;
  render().settings.smallObjectCull = 0.01f;
  box("near", {0, 0, 20});
  box("beyond the draw distance", {0, 0, 150});
  Object* pebble = box("a pebble far off", {0, 0, 80});
  pebble->setLocalScale({0.3f, 0.3f, 0.3f});  // 0.26 m across its half diagonal, under 1% of 80 m
  // Half its diagonal is 6.7 m, some 8% of the distance, so it stays where the pebble goes.
  Object* house = box("a house as far", {4, 0, 80});
  house->setLocalScale({10, 4, 8});
  // a bullet hole within reach of the player's gun stays, however small for its distance
  box("a bullet hole 20 m off", {-2, 0, 20})->setLocalScale({0.07f, 0.07f, 0.001f});
  box("one 30 m off", {-2, 0, 30})->setLocalScale({0.07f, 0.07f, 0.001f});
  View v = render().buildView(*cam, 16.0f / 9.0f);
  // Kept are the near box, the house and the hole at 20 m. That hole covers only about 0.25% of
  // its distance, so it stays for being near and not for its size.
  EXPECT_EQ(v.items.size(), 3u);
  EXPECT_EQ(v.culled, 3);

  // a 256 m terrain in 8 x 8 chunks, seen from its middle looking north
  render().settings.drawDistance = 1000;
  render().settings.smallObjectCull = 0;
  Object* ground = runtime->create("ground");
  ground->setPosition({-10, -1, -10});
  auto* t = ground->add<Terrain>();
  // 257 samples make 256 quads a side, so a chunk is 32 x 32 quads and 32 m wide. The terrain
  // starts at -10, which puts its middle at 118.
  t->resolution = 257;
  t->size = {256, 10, 256};
  t->grassBlades = 0;
  t->rebuild();
  EXPECT_EQ(t->get<MeshFilter>()->shape().submeshes.size(), 64u);
  cam->object().setPosition({118, 5, 118});
  cam->object().setEulerAngles({10, 0, 0});
  std::size_t chunks = 0;
  // The boxes from above are still in the scene, so only items that use the terrain's mesh are
  // counted.
  for (const DrawItem& item : render().buildView(*cam, 16.0f / 9.0f).items) chunks += item.mesh == &t->get<MeshFilter>()->shape();
  EXPECT_GT(chunks, 5u);
  EXPECT_LT(chunks, 50u) << "the chunks behind and beside the camera are left out";

  // far chunks are drawn from coarser samples: a quarter and a sixteenth of the triangles, and skirts
  const Mesh& shape = t->get<MeshFilter>()->shape();
  ASSERT_EQ(shape.lods.size(), 2u);
  EXPECT_FLOAT_EQ(shape.lodDistance, 25);
  // A full chunk has 32 * 32 * 6 = 6144 indices and the next level 1536 before its skirts; the
  // limit of a third, 2048, leaves room for them.
  EXPECT_LT(shape.range(0, 1).count, shape.range(0, 0).count / 3);
  EXPECT_LT(shape.range(0, 2).count, shape.range(0, 1).count / 2);
  // From here the chunks range from right beside the camera to over 300 m away, enough for all
  // three levels to appear in one view.
  cam->object().setPosition({-5, 5, -5});  // the corner, looking across it all
  cam->object().setEulerAngles({10, 45, 0});
  std::size_t seen[3] = {};
  for (const DrawItem& item : render().buildView(*cam, 16.0f / 9.0f).items)
    if (item.mesh == &shape) ++seen[item.lod];
  EXPECT_GT(seen[0], 0u);
  EXPECT_GT(seen[1], 0u);
  EXPECT_GT(seen[2], 0u);
}

TEST_F(RenderTest, RoundShapesAreDrawnCoarserTheSmallerTheyLookButNeverNear) {
  Camera* cam = camera(0, 0xffffffffu);
  struct Case {
    const char* what;
    float diameter, distance;
    std::size_t lod;
  };
  // What counts is size against distance: 4 / 15 is 0.27, 4 / 180 is 0.022, 0.3 / 30 is 0.01 and 4
  // / 300 is 0.013. So the head at 30 m is drawn coarser than the crown at 180.
  const Case cases[] = {
      {"a tree's crown in the street", 4, 15, 0},
      {"the same crown across the town", 4, 180, 1},
      {"a head 30 m off", 0.3f, 30, 2},
      {"a crown at the edge of sight", 4, 300, 2},
  };
  for (const Case& c : cases) {
    Object* o = box(c.what, {0, 0, c.distance});
    o->get<MeshFilter>()->primitive = PrimitiveType::Sphere;
    o->setLocalScale(Vec3::one() * c.diameter);
    View v = render().buildView(*cam, 16.0f / 9.0f);
    ASSERT_EQ(v.items.size(), 1u) << c.what;
    EXPECT_EQ(v.items[0].lod, c.lod) << c.what;
    if (c.lod > 0) {
      EXPECT_LT(v.items[0].mesh->range(0, c.lod).count, v.items[0].mesh->range(0, 0).count / 2) << c.what;
    }
    destroy(o);
    // The frame lets the destroyed sphere go before the next case, which expects a single item in
    // view.
    frames(1, 0);
  }
}

TEST_F(RenderTest, BelowAWaterSurfaceTheViewIsMurky) {
  Object* lake = runtime->create("lake");
  lake->setPosition({0, 5, 0});
  lake->setLocalScale({4, 1, 4});  // a 40 m square
  lake->add<MeshFilter>()->primitive = PrimitiveType::Plane;
  auto* water = lake->add<WaterSurface>();
  water->visibility = 12;
  const RenderSettings& above = render().settings;
  // One eye is over the surface at y 5; the other is lower than it but at x 30, beyond the edge at
  // 20. Both must keep the settings they came with.
  for (Vec3 eye : {Vec3{0, 6, 0}, Vec3{30, 2, 0}}) {
    RenderSettings seen = WaterSurface::seenFrom(*runtime, eye, above);
    EXPECT_EQ(seen.fogEndDistance, above.fogEndDistance) << eye << " is not under the water";
  }
  // Under the square the fog starts at the eye and closes at the water's visibility, with a bluish
  // colour.
  RenderSettings under = WaterSurface::seenFrom(*runtime, {3, 2, -4}, above);
  EXPECT_TRUE(under.fog);
  EXPECT_FLOAT_EQ(under.fogStartDistance, 0);
  EXPECT_FLOAT_EQ(under.fogEndDistance, 12);
  EXPECT_GT(under.fogColor.b, under.fogColor.r);
}

}  // namespace
