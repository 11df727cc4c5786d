#include <algorithm>

#include "physics_fixture.h"

using namespace engine;

TEST_F(PhysicsTest, RayFindsTheNearestShapeOnTheMaskWithPointNormalAndDistance) {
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
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f));
  EXPECT_FALSE(hit);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::getMask({"Sensor"})));
}

TEST_F(PhysicsTest, RaysSeeTriggersButNotIgnoreRaycastByDefaultNorShapesTheyStartIn) {
  Object* pickup = box("Pickup", {0, 0, 3}, {1, 1, 1});
  pickup->get<BoxCollider>()->isTrigger = true;
  Object* hidden = box("Hidden", {0, 0, 2}, {1, 1, 1});
  hidden->setLayer(layer("Ignore Raycast"));
  box("Around", {0, 0, 0}, {1, 1, 1});  // the ray starts inside it

  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 10));
  EXPECT_EQ(hit.gameObject(), pickup);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 10, LayerMask::everything));
  EXPECT_EQ(hit.gameObject(), hidden);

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
  Object* door = box("Door", {0, 0, 5}, {2, 2, 0.2f}, chassis);
  Object* lamp = box("Lamp", {0, 0, 10}, {1, 1, 1});

  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), door);
  EXPECT_EQ(hit.bodyObject(), chassis);
  EXPECT_EQ(hit.rigidbody(), chassis->get<Rigidbody>());
  EXPECT_EQ(hit.root(), root);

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
  runtime.destroy(target);
  EXPECT_FALSE(hit);
  EXPECT_EQ(hit.gameObject(), nullptr);
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingShapesOnTheMaskTriggersIncluded) {
  Object* sensor = box("Sensor", {1, 0, 0}, {1, 1, 1});
  sensor->setLayer(layer("Sensor"));
  sensor->get<BoxCollider>()->isTrigger = true;
  Object* crate = box("Crate", {-1.2f, 0, 0}, {1, 1, 1});
  box("FarAway", {10, 0, 0}, {1, 1, 1});

  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> n;
    for (Collider* c : found) n.push_back(c->object().name());
    std::sort(n.begin(), n.end());
    return n;
  };
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"Crate", "Sensor"}));
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.0f, LayerMask::getMask({"Sensor"}))),
            (std::vector<std::string>{"Sensor"}));
  EXPECT_TRUE(Physics::overlapSphere({0, 0, 0}, 0.4f).empty());
  (void)crate;
}

TEST_F(PhysicsTest, StaticShapeFollowsItsObjectAndShapeChangesApplyAtTheNextStep) {
  Object* wall = box("Wall", {0, 0, 5}, {2, 2, 1});
  steps(1);
  wall->setPosition({0, 0, 8});
  wall->get<BoxCollider>()->size = {2, 2, 3};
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
  EXPECT_NEAR(terrain->sampleHeight(0.5f, 0), 3.0f, 1e-4f);
}
