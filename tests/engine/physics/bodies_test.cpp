/*
 * Checks rigid bodies and joints by building small scenes, advancing them a counted number of
 * steps and comparing positions and velocities with hand calculations. A step lasts 0.02 s, so 50
 * steps make one second, and many limits in the checks follow from that. Where a scene has no
 * ground, a released body sinks below y = 0, which shows that nothing holds it any more.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/character_joint.h"
#include "physics_fixture.h"

using namespace engine;

TEST_F(PhysicsTest, RagdollOfSevenBonesFallsOntoTheGroundInOnePiece) {
  ground();
  Object* root = runtime.create("Zombie");
  root->setPosition({0, 2, 0});
  std::vector<Rigidbody*> bones;
  Object* parent = root;
  for (int i = 0; i < 7; ++i) {
    Object* bone = runtime.create("Bone" + std::to_string(i), parent);
    bone->setPosition({0.4f * (i % 3), 2.0f + 0.3f * i, 0.3f * (i % 2)});
    auto* capsule = bone->add<CapsuleCollider>();
    capsule->setRadius(0.12f);
    capsule->setHeight(0.5f);
    capsule->setTrigger(true);
    auto* rb = bone->add<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    rb->angularDrag = 2;
    if (i > 0) bone->add<CharacterJoint>()->connectedBody = bones.back();  // at the bone's own origin
    bones.push_back(rb);
    parent = bone;
  }
  // The joint's anchor is the bone's own origin and a fixed point in the previous bone's frame, so
  // this distance stays constant however the two turn. Bones 0 and 1 start (0.4, 0.3, 0.3) apart,
  // about 0.58.
  auto gap = [&](std::size_t i) { return Vec3::distance(bones[i]->object().position(), bones[i - 1]->object().position()); };
  std::vector<float> rest;
  for (std::size_t i = 1; i < bones.size(); ++i) rest.push_back(gap(i));
  steps(10);
  for (Rigidbody* rb : bones) EXPECT_GT(rb->object().position().y, 1.9f) << "kinematic bones stay put";

  for (Rigidbody* rb : bones) {
    rb->isKinematic = false;
    rb->useGravity = true;
    // While the capsules are triggers they collide with nothing, so without this the bones would
    // fall through the ground.
    rb->object().get<CapsuleCollider>()->setTrigger(false);
  }
  // Keeps the largest error over all 200 steps and six joints, so a short jolt at landing counts
  // as much as the final pose.
  float worst = 0;
  for (int n = 0; n < 200; ++n) {
    steps(1);
    for (std::size_t i = 1; i < bones.size(); ++i) worst = std::max(worst, std::fabs(gap(i) - rest[i - 1]));
  }
  EXPECT_LT(worst, 0.03f) << "joined bones keep their distance while falling and landing";
  for (Rigidbody* rb : bones) {
    float y = rb->object().position().y;
    // A capsule of radius 0.12 lying on the ground has its centre at 0.12; 0.05 leaves some room
    // for sinking in.
    EXPECT_GT(y, 0.05f) << rb->object().name();
    EXPECT_LT(y, 1.0f) << rb->object().name();  // on the ground or on another bone
    EXPECT_LT(rb->speed(), 0.5f) << rb->object().name();
  }
}

TEST_F(PhysicsTest, JointTiedToTheWorldHoldsItsAnchorAndStopsAtItsSwingLimit) {
  // a bar along +x hinged at its left end; it may bend down by at most 30 degrees
  Object* bar = box("Bar", {1, 3, 0}, {2, 0.2f, 0.2f});
  bar->add<Rigidbody>();
  auto* joint = bar->add<CharacterJoint>();
  // In the bar's local space: the bar is 2 long and centred on x = 1, so this is its left end, at
  // world (0, 3, 0). With no connectedBody set, that point is tied to the world.
  joint->anchor = {-1, 0, 0};
  joint->axis = {1, 0, 0};
  joint->swingAxis = {0, 1, 0};
  joint->swing1Limit = 10;
  joint->swing2Limit = 30;  // about z: up and down
  steps(150);
  Vec3 hinge = bar->transformPoint({-1, 0, 0});
  EXPECT_NEAR(Vec3::distance(hinge, {0, 3, 0}), 0, 0.02f);
  Vec3 along = bar->rotation() * Vec3{1, 0, 0};
  // A sagging bar has a negative along.y: at the limit it is -0.5, and asin(0.5) gives 30 degrees.
  float below = std::asin(-along.y) * mathf::rad2deg;
  EXPECT_NEAR(below, 30, 3);
  EXPECT_NEAR(along.z, 0, 0.05f);

  // Only the joint goes, the body stays. The tilted bar's centre is near y = 2.5, and one second
  // of free fall takes off about 4.9.
  runtime.destroy(bar->get<CharacterJoint>());
  steps(50);
  EXPECT_LT(bar->position().y, 0) << "untied, it falls";
}

TEST_F(PhysicsTest, JointLetsGoWhenItsConnectedBodyIsDestroyed) {
  Object* top = box("Top", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
  top->add<Rigidbody>()->isKinematic = true;
  Object* hanging = box("Hanging", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
  hanging->add<Rigidbody>();
  hanging->add<CharacterJoint>()->connectedBody = top->get<Rigidbody>();
  steps(50);
  EXPECT_NEAR(hanging->position().y, 2, 0.05f) << "held by the joint";
  runtime.destroy(top);
  steps(50);
  EXPECT_LT(hanging->position().y, 0) << "let go";
}

TEST_F(PhysicsTest, KinematicMovesHappenInTheStepAndPushDynamicBodies) {
  ground();
  Object* pusher = box("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
  auto* rb = pusher->add<Rigidbody>();
  rb->isKinematic = true;
  Object* crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  crate->add<Rigidbody>()->mass = 1;
  steps(5);

  rb->movePosition({-2, 0.5f, 0});
  EXPECT_NEAR(pusher->position().x, -3, 1e-5f) << "not before the step";
  steps(1);
  EXPECT_NEAR(pusher->position().x, -2, 1e-5f);
  // Each target starts from the current position, so the pusher advances 2.5 in all, to x = 0.5.
  // Its front face starts at -1.5, reaches the crate's face at -0.5 after 20 moves and pushes for
  // the other 30.
  for (int i = 0; i < 50; ++i) {
    rb->movePosition(pusher->position() + Vec3{0.05f, 0, 0});
    steps(1);
  }
  EXPECT_GT(crate->position().x, 0.2f);
}

TEST_F(PhysicsTest, GravityForcesVelocityAndConstraints) {
  Object* a = box("A", {0, 10, 0}, {1, 1, 1});
  auto* ra = a->add<Rigidbody>();
  Object* b = box("B", {5, 10, 0}, {1, 1, 1});
  auto* rb = b->add<Rigidbody>();
  rb->useGravity = false;
  steps(50);  // one second
  EXPECT_NEAR(ra->velocity().y, -9.81f, 0.1f);
  EXPECT_NEAR(a->position().y, 10 - 0.5f * 9.81f, 0.3f);
  EXPECT_NEAR(b->position().y, 10, 1e-4f);

  rb->addForce({0, 0, 10}, ForceMode::VelocityChange);
  steps(1);
  EXPECT_NEAR(rb->velocity().z, 10, 1e-3f);
  EXPECT_NEAR(rb->speed(), 10, 1e-3f);
  rb->mass = 2;
  // An impulse is divided by the mass, unlike the velocity change above: 20 / 2 adds 10 to the 10
  // already there.
  rb->addForce({0, 0, 20}, ForceMode::Impulse);
  steps(1);
  EXPECT_NEAR(rb->velocity().z, 20, 1e-3f);

  rb->constraints = RigidbodyConstraints::FreezeAll;
  steps(1);
  Vec3 p = b->position();
  rb->addForce({0, 1000, 0}, ForceMode::Impulse);
  steps(5);
  EXPECT_NEAR(Vec3::distance(b->position(), p), 0, 1e-4f);

  rb->constraints = RigidbodyConstraints::None;
  rb->addForce({0, 100, 0}, ForceMode::Force);  // one step of 100 N on 2 kg
  steps(1);
  // 100 / 2 * 0.02 = 1, so nothing is left over from the impulse given while the body was frozen.
  EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, TeleportedDynamicBodyStartsFromItsNewPlace) {
  Object* a = box("A", {0, 10, 0}, {1, 1, 1});
  auto* rb = a->add<Rigidbody>();
  rb->useGravity = false;
  steps(2);
  a->setPosition({3, 4, 5});
  steps(1);
  EXPECT_NEAR(Vec3::distance(a->position(), {3, 4, 5}), 0, 1e-4f);
  rb->setCenterOfMass({0, -1, 0});
  steps(1);
  EXPECT_NEAR(Vec3::distance(rb->worldCenterOfMass(), {3, 3, 5}), 0, 1e-4f);
}

TEST_F(PhysicsTest, InterpolatedBodyMovesEveryFrameBetweenPhysicsSteps) {
  auto moving = [&](const char* name, float z, RigidbodyInterpolation interpolation) {
    auto* rb = box(name, {0, 10, z}, {1, 1, 1})->add<Rigidbody>();
    rb->useGravity = false;
    rb->interpolation = interpolation;
    return rb;
  };
  Rigidbody* smooth = moving("Smooth", 0, RigidbodyInterpolation::Interpolate);
  Rigidbody* stepped = moving("Stepped", 5, RigidbodyInterpolation::None);
  steps(1);
  smooth->setVelocity({10, 0, 0});
  stepped->setVelocity({10, 0, 0});
  // four frames to a physics step: 0.2 m a step, 0.05 m a frame
  auto quarterFrames = [&](int n) {
    std::vector<float> smoothMoves, steppedMoves;
    for (int i = 0; i < n; ++i) {
      float a = smooth->object().position().x, b = stepped->object().position().x;
      runtime.frame(Time::fixedDeltaTime / 4);
      smoothMoves.push_back(smooth->object().position().x - a);
      steppedMoves.push_back(stepped->object().position().x - b);
    }
    return std::pair{smoothMoves, steppedMoves};
  };
  // These moves are not checked: the first frames may still blend from a pose at rest.
  quarterFrames(4);
  auto [smoothMoves, steppedMoves] = quarterFrames(12);
  for (float d : smoothMoves) EXPECT_NEAR(d, 0.05f, 1e-3f);
  // Twelve frames hold three physics steps, so the stepped body jumps in 3 of them and stands
  // still in 9.
  EXPECT_EQ(std::count(steppedMoves.begin(), steppedMoves.end(), 0.0f), 9);

  smooth->object().setPosition({0, 10, 0});  // game code's move is taken up, not undone
  quarterFrames(6);  // one or two steps from there
  EXPECT_GT(smooth->object().position().x, 0.0f);
  // Had the move been undone, x would carry on from about 0.8, the distance covered in the 16
  // frames before.
  EXPECT_LT(smooth->object().position().x, 0.35f);
  EXPECT_NEAR(smooth->velocity().x, 10, 1e-3f);
}

TEST_F(PhysicsTest, ABodyAsleepOnAShapeFallsWhenTheShapeGoes) {
  Object* floor = ground();
  Object* crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  auto* rb = crate->add<Rigidbody>();
  steps(240);
  // Sleep is the precondition here: a body still awake would fall anyway and show nothing about
  // waking.
  ASSERT_TRUE(rb->isSleeping());
  runtime.destroyImmediate(floor);
  steps(30);
  EXPECT_LT(crate->position().y, -0.5f);
}
