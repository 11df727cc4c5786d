/*
 * Builds small scenes of boxes, bodies and terrains, sends rays and sphere overlaps through them,
 * and compares the answers with distances worked out from the box sizes. Several tests query
 * straight after creating or destroying an object, with no step between, so the queries have to
 * see those changes by themselves. A falling body and a wall changed after its first step are
 * stepped before they are queried. The random terrain test has no worked answer and takes a mesh
 * of the same triangles as its reference.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include "physics_fixture.h"

using namespace engine;

TEST_F(PhysicsTest, RayFindsTheNearestShapeOnTheMaskWithPointNormalAndDistance) {
  // Centred at z 5 and 1 deep, the wall has its near face at 4.5, which gives both distance and
  // point; that face looks back at the ray, hence a normal of -z.
  Object* nearWall = box("Near", {0, 0, 5}, {4, 4, 1});
  box("Far", {0, 0, 10}, {4, 4, 1});
  nearWall->setLayer(layer("Ground"));

  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.gameObject(), nearWall);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  // masked out, the far wall is next; out of reach, nothing
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::getMask({"Default"})));
  EXPECT_EQ(hit.gameObject()->name(), "Far");
  // A reach of 4 ends half a metre before the near wall. The hit still holds the far wall from the
  // cast above, so a miss has to clear it.
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f));
  EXPECT_FALSE(hit);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::getMask({"Sensor"})));
}

TEST_F(PhysicsTest, RaysSeeTriggersButNotIgnoreRaycastByDefaultNorShapesTheyStartIn) {
  Object* pickup = box("Pickup", {0, 0, 3}, {1, 1, 1});
  pickup->get<BoxCollider>()->setTrigger(true);
  Object* hidden = box("Hidden", {0, 0, 2}, {1, 1, 1});
  hidden->setLayer(layer("Ignore Raycast"));
  box("Around", {0, 0, 0}, {1, 1, 1});  // the ray starts inside it

  RaycastHit hit;
  // Hidden's face at 1.5 is nearer than Pickup's at 2.5, so getting Pickup shows the default mask
  // at work; with everything on the mask Hidden comes first.
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 10));
  EXPECT_EQ(hit.gameObject(), pickup);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 10, LayerMask::everything));
  EXPECT_EQ(hit.gameObject(), hidden);

  // From z -5 the ray enters Around from outside, so this time it counts. The faces lie 4.5, 6.5
  // and 7.5 along the ray, and the results come in that order.
  std::vector<RaycastHit> all = Physics::raycastAll({0, 0, -5}, {0, 0, 1}, 20, LayerMask::everything);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject()->name(), "Around");
  EXPECT_EQ(all[1].gameObject(), hidden);
  EXPECT_EQ(all[2].gameObject(), pickup);
}

TEST_F(PhysicsTest, HitNamesShapeObjectBodyObjectAndRoot) {
  Object* root = runtime.create("Vehicle");
  Object* chassis = runtime.create("Chassis", root);
  chassis->add<Rigidbody>()->isKinematic = true;
  // The door has no Rigidbody of its own, so its shape belongs to the chassis above it, while
  // root() climbs on to the vehicle.
  Object* door = box("Door", {0, 0, 5}, {2, 2, 0.2f}, chassis);
  Object* lamp = box("Lamp", {0, 0, 10}, {1, 1, 1});

  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), door);
  EXPECT_EQ(hit.bodyObject(), chassis);
  EXPECT_EQ(hit.rigidbody(), chassis->get<Rigidbody>());
  EXPECT_EQ(hit.root(), root);

  // No step runs before the next cast, yet it must pass through the door. The lamp has no body, so
  // bodyObject() falls back to the shape's own object.
  runtime.destroy(door);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), lamp);
  EXPECT_EQ(hit.bodyObject(), lamp);
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_EQ(hit.root(), lamp);
}

TEST_F(PhysicsTest, KeptHitReadsAsNoneOnceItsShapeIsDestroyed) {
  Object* target = box("Target", {0, 0, 3}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The hit outlives the shape it names and must notice the removal instead of handing out a
  // pointer to a destroyed object.
  runtime.destroy(target);
  EXPECT_FALSE(hit);
  EXPECT_EQ(hit.gameObject(), nullptr);
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingShapesOnTheMaskTriggersIncluded) {
  Object* sensor = box("Sensor", {1, 0, 0}, {1, 1, 1});
  sensor->setLayer(layer("Sensor"));
  sensor->get<BoxCollider>()->setTrigger(true);
  Object* crate = box("Crate", {-1.2f, 0, 0}, {1, 1, 1});
  box("FarAway", {10, 0, 0}, {1, 1, 1});

  // Sorted, so the expectations do not depend on the order in which overlapSphere lists its finds.
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> n;
    for (Collider* c : found) n.push_back(c->object().name());
    std::sort(n.begin(), n.end());
    return n;
  };
  // Sensor starts at x 0.5 and Crate ends at -0.7, so a radius of 1 touches both although Crate's
  // centre lies outside it; 0.4 stops short of either.
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"Crate", "Sensor"}));
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.0f, LayerMask::getMask({"Sensor"}))),
            (std::vector<std::string>{"Sensor"}));
  EXPECT_TRUE(Physics::overlapSphere({0, 0, 0}, 0.4f).empty());
  (void)crate;
}

TEST_F(PhysicsTest, StaticShapeFollowsItsObjectAndShapeChangesApplyAtTheNextStep) {
  Object* wall = box("Wall", {0, 0, 5}, {2, 2, 1});
  steps(1);
  // Both changes must arrive: 8 - 3 / 2 = 6.5, where the move alone would give 7.5 and the new
  // size alone 3.5.
  wall->setPosition({0, 0, 8});
  wall->get<BoxCollider>()->setSize({2, 2, 3});
  steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

TEST_F(PhysicsTest, TerrainRayHitsTheHeightField) {
  Object* t = runtime.create("Terrain");
  t->setPosition({-5, 0, -5});
  auto* terrain = t->add<TerrainCollider>();
  terrain->samplesX = terrain->samplesZ = 11;
  terrain->heights.assign(121, 2.0f);
  terrain->heights[5 * 11 + 5] = 4.0f;  // a peak at the world origin
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 10, 0}, Vec3::down(), hit));
  EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
  ASSERT_TRUE(Physics::raycast({3, 10, 3}, Vec3::down(), hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
  // Halfway between the peak of 4 and its neighbour of 2 the height is 3. The arguments are world
  // coordinates, as the terrain itself starts at -5.
  EXPECT_NEAR(terrain->sampleHeight(0.5f, 0), 3.0f, 1e-4f);
}

// Rays walk terrains themselves and test boxes exactly; Bullet's mesh path over the very same
// triangles, and plain geometry for a turned box, say what they must find.
TEST_F(PhysicsTest, TerrainRaysFindWhatAMeshOfItsTrianglesFinds) {
  // A fixed seed repeats the same rays on a rerun, so the ray number in a failure message can be
  // looked up.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0, 1);
  Object* t = runtime.create("Terrain");
  // Moved, turned and unevenly scaled, so a slip in converting the ray, the distance or the normal
  // shows up.
  t->setPosition({-12, 1, -9});
  t->setRotation(Quat::euler(0, 25, 0));
  t->setLocalScale({1.5f, 0.8f, 1.2f});
  auto* terrain = t->add<TerrainCollider>();
  terrain->samplesX = 17;
  terrain->samplesZ = 13;
  terrain->spacing = 1.3f;
  for (int i = 0; i < 17 * 13; ++i) terrain->heights.push_back(unit(rng) * 6 - 3);
  TriangleSoup soup;
  terrain->appendTriangles(soup);
  // This object keeps its default pose, so the triangles must already be in world space for the
  // two surfaces to coincide.
  Object* m = runtime.create("Mesh");
  m->setLayer(layer("Ground"));
  auto* mesh = m->add<MeshCollider>();
  mesh->vertices = soup.vertices;
  mesh->triangles = soup.indices;
  int terrainOnly = LayerMask::getMask({"Default"}), meshOnly = LayerMask::getMask({"Ground"});

  int hits = 0, sameNormals = 0;
  for (int i = 0; i < 3000; ++i) {
    Vec3 origin{unit(rng) * 50 - 25, unit(rng) * 14 - 7, unit(rng) * 50 - 25};
    Vec3 direction = i % 4 == 0 ? Vec3{unit(rng) * 0.01f, -1, 0}
                                : Vec3{unit(rng) * 2 - 1, unit(rng) * 2 - 1, unit(rng) * 2 - 1};
    float reach = unit(rng) * 40;
    RaycastHit onTerrain, onMesh;
    bool a = Physics::raycast(origin, direction, onTerrain, reach, terrainOnly);
    bool b = Physics::raycast(origin, direction, onMesh, reach, meshOnly);
    ASSERT_EQ(a, b) << "ray " << i;
    if (!a) continue;
    ++hits;
    ASSERT_NEAR(onTerrain.distance, onMesh.distance, 2e-3f) << "ray " << i;
    EXPECT_LT(Vec3::dot(onTerrain.normal, direction), 0) << "the normal faces the ray's start";
    sameNormals += Vec3::distance(onTerrain.normal, onMesh.normal) < 1e-3f;
    if (i % 10 == 0) {
      ASSERT_EQ(Physics::raycastAll(origin, direction, reach, terrainOnly).size(),
                Physics::raycastAll(origin, direction, reach, meshOnly).size()) << "ray " << i;
    }
  }
  // Without enough hits the comparisons in the loop would be skipped and the test would pass on
  // misses alone.
  EXPECT_GT(hits, 200);
  EXPECT_GE(sameNormals, hits - hits / 100) << "only rays through an edge may pick the other face";
}

TEST_F(PhysicsTest, RayMeetsATurnedScaledBoxOnItsFace) {
  Object* crate = box("Crate", {0, 0, 6}, {2, 2, 2});
  crate->setRotation(Quat::euler(0, 45, 0));
  crate->setLocalScale({1, 1, 2});
  crate->get<BoxCollider>()->setCenter({0, 0.5f, 0});
  Vec3 middle{0, 0.5f, 6};
  // along the box's own z its half size is 2, along its x 1
  for (auto [axis, half] : {std::pair{Vec3{0, 0, 1}, 2.0f}, std::pair{Vec3{1, 0, 0}, 1.0f}}) {
    Vec3 along = crate->rotation() * axis;
    RaycastHit hit;
    // Starting 8 out from the box's middle, the ray meets the face at 8 - 2 = 6 along z and 8 - 1
    // = 7 along x.
    ASSERT_TRUE(Physics::raycast(middle - along * 8, along, hit, 20));
    EXPECT_EQ(hit.gameObject(), crate);
    EXPECT_NEAR(hit.distance, 8 - half, 1e-4f);
    EXPECT_NEAR(Vec3::distance(hit.normal, -along), 0, 1e-4f);
  }
  EXPECT_FALSE(Physics::raycast(middle, {1, 0, 0}, 20)) << "started inside";
}

TEST_F(PhysicsTest, RaysSeeBodiesWhereTheyMovedTo) {
  ground();
  Object* crate = box("Crate", {0, 5, 0}, {1, 1, 1});
  crate->add<Rigidbody>();
  steps(100);
  ASSERT_NEAR(crate->position().y, 0.5f, 0.05f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({-5, 0.5f, 0}, {1, 0, 0}, hit, 10));
  EXPECT_EQ(hit.gameObject(), crate);
  // The place the crate fell from must be empty, or the query is still using its old pose.
  EXPECT_FALSE(Physics::raycast({-5, 5, 0}, {1, 0, 0}, 10));
}
