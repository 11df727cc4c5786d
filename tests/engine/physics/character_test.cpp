/*
 * Drives a capsule character over steps, walls and slopes and checks where it ends up. The fixture
 * places the player on a ground whose top is y = 0, and walk alternates a runtime frame with a
 * controller move.
 */
#include "engine/physics/character_controller.h"
#include "physics_fixture.h"

using namespace engine;

class CharacterTest : public PhysicsTest {
 protected:
  CharacterController* cc = nullptr;
  void SetUp() override {
    ground();
    Object* player = runtime.create("Player");
    cc = player->add<CharacterController>();
    cc->setHeight(2);
    cc->setRadius(0.4f);
    // Half the height, which puts the capsule's feet at the object's origin, so the player's y
    // reads as the height of the floor under it.
    cc->setCenter({0, 1, 0});
    cc->stepOffset = 0.4f;
    cc->slopeLimit = 45;
    player->setPosition({0, 0.05f, 0});
  }
  Object& player() { return cc->object(); }
  // Walks with gravity for a number of frames, as the game's movement does.
  void walk(Vec3 perFrame, int frames) {
    for (int i = 0; i < frames; ++i) {
      runtime.frame(Time::fixedDeltaTime);
      // The constant downward part presses the player onto the floor, so it also comes down again
      // after leaving a step.
      cc->move(perFrame + Vec3{0, -0.2f, 0});
    }
  }
};

TEST_F(CharacterTest, ClimbsAStepBelowStepOffsetButNotAWall) {
  box("Step", {0, 0.15f, 3}, {4, 0.3f, 2});
  box("Wall", {0, 1.5f, -3}, {4, 3, 1});
  // 80 moves of 0.05 make 4 units, onto the step that begins at z = 2. Its top at 0.3 is below the
  // stepOffset of 0.4.
  walk({0, 0, 0.05f}, 80);
  EXPECT_GT(player().position().z, 3);
  EXPECT_NEAR(player().position().y, 0.3f, 0.05f);

  walk({0, 0, -0.05f}, 200);
  EXPECT_NEAR(player().position().y, 0, 0.05f);
  EXPECT_LT(player().position().z, -2.0f);
  EXPECT_GT(player().position().z, -2.5f - 0.41f);  // stopped by the wall's face at z = -2.5
  EXPECT_TRUE(cc->collisionFlags() & CharacterController::Sides);
}

TEST_F(CharacterTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
  box("Wall", {0, 1.5f, 1.5f}, {20, 3, 1});
  walk({0.05f, 0, 0.05f}, 60);
  EXPECT_LT(player().position().z, 1.0f - 0.39f);  // kept out of the wall
  EXPECT_GT(player().position().x, 2.5f);         // kept moving along it
}

TEST_F(CharacterTest, StopsAgainstASlopeSteeperThanTheLimitButWalksUpAGentleOne) {
  Object* steep = box("Steep", {0, 0, 4}, {4, 10, 1});
  steep->setEulerAngles({30, 0, 0});  // leaning away: a 60 degree slope facing the player
  walk({0, 0, 0.05f}, 120);
  EXPECT_LT(player().position().y, 0.15f);

  Object* gentle = box("Gentle", {0, 0, -4}, {4, 10, 1});
  gentle->setEulerAngles({-60, 0, 0});  // a 30 degree ramp rising towards -z
  // Takes the steep box out of the way, so that only the gentle ramp, below the 45 degree limit,
  // is tested.
  steep->setPosition({50, 0, 0});
  walk({0, 0, -0.05f}, 160);
  EXPECT_GT(player().position().y, 1.0f);
}

TEST_F(CharacterTest, DetectCollisionsOffHidesTheCapsuleFromRays) {
  steps(1);
  RaycastHit hit;
  // The ray runs level at y = 1, above the ground's top, so the capsule is the one thing it can
  // hit.
  ASSERT_TRUE(Physics::raycast({0, 1, -5}, {0, 0, 1}, hit, 10));
  EXPECT_EQ(hit.gameObject(), &player());
  cc->setDetectCollisions(false);
  steps(1);
  EXPECT_FALSE(Physics::raycast({0, 1, -5}, {0, 0, 1}, hit, 10));
}
