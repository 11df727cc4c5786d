#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "physics_fixture.h"

using namespace engine;

namespace {

btRigidBody& bulletObjectOf(const Collider& c) {
  for (const auto& e : PhysicsWorld::current().colliders())
    if (e->collider == &c) return *e->object;
  throw std::logic_error("the shape is not in the world");
}

Vec3 bulletPosition(const Collider& c) { return toVec(bulletObjectOf(c).getWorldTransform().getOrigin()); }

}  // namespace

TEST_F(PhysicsTest, MovedParentCarriesItsChildShapeInTheNextStep) {
  Object* holder = runtime.create("Holder");
  Object* grandparent = runtime.create("Base");
  holder->setParent(grandparent);
  Object* shape = box("Shape", {2, 0, 0}, {1, 1, 1}, holder);
  steps(1);

  // moved, turned a quarter and doubled: the shape's offset of 2 along x ends 4 along -z
  grandparent->setPosition({0, 0, 20});
  holder->setLocalRotation(Quat::euler({0, 90, 0}));
  holder->setLocalScale({2, 2, 2});
  steps(1);

  Vec3 at = bulletPosition(*shape->get<BoxCollider>());
  EXPECT_NEAR(at.x, 0, 1e-4f);
  EXPECT_NEAR(at.z, 16, 1e-4f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 5, 16}, Vec3::down(), hit, 10));
  EXPECT_EQ(hit.gameObject(), shape);
  EXPECT_NEAR(hit.point.y, 1, 1e-3f);  // scaled with the holder: 2 m tall
  EXPECT_FALSE(Physics::raycast({2, 5, 0}, Vec3::down(), 10));
}

TEST_F(PhysicsTest, ShapeWhoseObjectKeptItsPoseIsNotPosedAgain) {
  Object* still = box("Still", {0, 0, 0}, {1, 1, 1});
  Object* moving = box("Moving", {5, 0, 0}, {1, 1, 1});
  steps(1);
  // A pose Bullet holds that the scene never gave: only a sync that re-poses the shape undoes it.
  btTransform planted = bulletObjectOf(*still->get<BoxCollider>()).getWorldTransform();
  planted.setOrigin({0, 100, 0});
  bulletObjectOf(*still->get<BoxCollider>()).setWorldTransform(planted);

  moving->setPosition({5, 0, 3});
  still->setPosition(still->position());  // the same place is no move
  steps(1);
  EXPECT_NEAR(bulletPosition(*still->get<BoxCollider>()).y, 100, 1e-4f);
  EXPECT_NEAR(bulletPosition(*moving->get<BoxCollider>()).z, 3, 1e-4f);

  // a changed field is picked up without a move
  still->get<BoxCollider>()->setCenter({0, 1, 0});
  steps(1);
  EXPECT_NEAR(bulletPosition(*still->get<BoxCollider>()).y, 1, 1e-4f);
}

TEST_F(PhysicsTest, ShapesLeftAfterRemovalsStayInTheWorldAndFollowTheirObjects) {
  std::vector<Object*> boxes;
  for (int i = 0; i < 5; ++i) boxes.push_back(box("Box", {i * 3.0f, 0, 0}, {1, 1, 1}));
  steps(1);
  runtime.destroyImmediate(boxes[1]);
  runtime.destroyImmediate(boxes[0]);
  boxes[4]->setPosition({12, 0, 6});
  steps(1);
  EXPECT_EQ(PhysicsWorld::current().colliders().size(), 3u);
  for (Object* b : {boxes[2], boxes[3], boxes[4]}) {
    Vec3 p = b->position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(p + Vec3{0, 5, 0}, Vec3::down(), hit, 10));
    EXPECT_EQ(hit.gameObject(), b);
  }
  runtime.destroyImmediate(boxes[4]);  // the entry moved into a freed place goes by its new index
  runtime.destroyImmediate(boxes[2]);
  steps(1);
  ASSERT_EQ(PhysicsWorld::current().colliders().size(), 1u);
  EXPECT_EQ(PhysicsWorld::current().colliders()[0]->collider, boxes[3]->get<BoxCollider>());
}

// The world hears of each of these without looking at shapes that did not change.
TEST_F(PhysicsTest, EveryKindOfChangeToAStillShapeReachesTheWorld) {
  auto hits = [](Vec3 from, int mask = -1) { return Physics::raycast(from, Vec3::down(), 10, mask); };
  Object* grown = box("Grown", {0, 0, 0}, {1, 1, 1});
  Object* relayered = box("Relayered", {10, 0, 0}, {1, 1, 1});
  Object* body = runtime.create("Body");
  body->setPosition({20, 0, 0});
  auto* rb = body->add<Rigidbody>();
  rb->isKinematic = true;
  Object* carried = box("Carried", {20, 0, 0}, {1, 1, 1}, body);
  Object* twice = box("MovedTwiceUnread", {30, 0, 0}, {1, 1, 1});
  Object* gone = box("ChangedThenGone", {40, 0, 0}, {1, 1, 1});
  steps(1);

  grown->get<BoxCollider>()->setSize({4, 1, 4});
  relayered->setLayer(layer("Ignore Raycast"));
  rb->setEnabled(false);  // its shape stays, static now
  twice->setPosition({30, 0, 5});
  twice->setPosition({30, 0, 10});
  gone->get<BoxCollider>()->setSize({2, 2, 2});
  runtime.destroyImmediate(gone);
  steps(1);

  EXPECT_TRUE(hits({1.5f, 5, 0}));
  EXPECT_FALSE(hits({10, 5, 0}, Physics::defaultRaycastLayers()));
  EXPECT_TRUE(hits({10, 5, 0}));
  ASSERT_TRUE(carried->get<BoxCollider>()->attachedRigidbody() == nullptr);
  EXPECT_TRUE(hits({20, 5, 0}));
  EXPECT_TRUE(hits({30, 5, 10}));
  EXPECT_FALSE(hits({30, 5, 0}));
  EXPECT_FALSE(hits({40, 5, 0}));
}

// Only the shapes under a body that came or went are looked at again; each goes to its nearest body.
TEST_F(PhysicsTest, ABodyThatComesOrGoesTakesOrHandsOnTheShapesBelowIt) {
  Object* outer = runtime.create("Outer");
  Object* inner = runtime.create("Inner");
  inner->setParent(outer);
  Collider* shape = box("Shape", {0, 5, 0}, {1, 1, 1}, inner)->get<BoxCollider>();
  Collider* apart = box("Apart", {5, 5, 0}, {1, 1, 1})->get<BoxCollider>();
  steps(1);
  EXPECT_EQ(shape->attachedRigidbody(), nullptr);

  auto* innerBody = inner->add<Rigidbody>();
  steps(1);
  EXPECT_EQ(shape->attachedRigidbody(), innerBody);
  auto* outerBody = outer->add<Rigidbody>();
  outerBody->isKinematic = true;
  steps(1);
  EXPECT_EQ(shape->attachedRigidbody(), innerBody);  // the nearer one keeps it

  runtime.destroy(innerBody);
  steps(1);
  EXPECT_EQ(shape->attachedRigidbody(), outerBody);
  outerBody->setEnabled(false);
  steps(1);
  EXPECT_EQ(shape->attachedRigidbody(), nullptr);
  EXPECT_EQ(apart->attachedRigidbody(), nullptr);
}
