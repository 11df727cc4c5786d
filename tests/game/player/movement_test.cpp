/*
 * Drives the player by feeding keys, mouse, gamepad, touch axes or client input frames into the
 * game, stepping a set number of frames and comparing position, pose and stats with what the time
 * should give. Sixty frames count as one second, so a distance after 60 frames is directly a
 * speed. Most expectations are computed from the movement handler's own fields, so they follow a
 * change of tuning, while the frame counts and block positions do not. Setup builds the platform
 * after loading and settles the player on it, facing +z.
 */
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/shapes.h"
#include "game/integration/game_scene_fixture.h"
#include "game/player/breath.h"
#include "game/player/input_manager.h"
#include "game/player/player_movement_handler.h"
#include "game/world/envoirnment_controller.h"
#include "support/blocks.h"

// The shipped player in the game scene, played through the engine's input frame by frame, on a flat
// platform of its own far from the map.

namespace {

using engine::Key;
using testing_support::block;
using testing_support::GameScene;

// The centre of the walking surface, not of the block: the block is 1 high and sits 0.5 lower, so
// its top is at y = 100 and feet heights compare directly with platform.y.
constexpr Vec3 platform{500, 100, 500};

class Movement : public GameScene {
 protected:
  void SetUp() override {
    enter("Walker");
    ASSERT_TRUE(finishLoading());
    block(*runtime, "Platform", platform + Vec3{0, -0.5f, 0}, {60, 1, 60}, "Ground");
    placePlayer({0, 0, 0});
  }

  // Stands the player on the platform at an offset from its centre and lets it settle.
  void placePlayer(Vec3 offset) {
    // Starts 0.02 above the surface so the capsule does not begin inside the block; the 20 frames
    // let it drop and settle. Clearing the velocity keeps earlier motion from carrying it off the
    // spot.
    body().setPosition(platform + offset + Vec3{0, 0.02f, 0});
    movement().setHorizontalVelocity({});
    frames(20);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // The key stays down over the following frames until release(). A single press therefore needs
  // at least one frame() between the two calls.
  void hold(Key key) { engine::Runtime::current().service<engine::Input>().keyChanged(key, true); }
  void release(Key key) { engine::Runtime::current().service<engine::Input>().keyChanged(key, false); }

  static engine::Object& body() { return player().object(); }
  static playerMovementHandler& movement() { return *player().movementHandler; }
  // Drops the height so that settling, bobbing or floating does not count as distance walked.
  static Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
};

TEST_F(Movement, WalkingThreeSecondsCoversTheAuthoredSpeed) {
  Vec3 start = body().position();
  hold(Key::W);
  frames(180);
  EXPECT_EQ(player().legsAnim->currentState(), "Walk");
  EXPECT_TRUE(player().cameraAnim->getBool("isWalking"));
  // No frame runs after this release, so the recoil multiplier checked below is still the one for
  // walking.
  release(Key::W);
  float walked = Vec3::distance(flat(body().position()), flat(start));
  // 180 frames are 3 seconds. The 10% margin leaves room for getting up to speed: a speed of 4
  // would give 12, give or take 1.2.
  float expected = static_cast<float>(movement().defaultSpeed) * 3;
  EXPECT_NEAR(walked, expected, expected * 0.1f);
  EXPECT_NEAR(body().position().y, platform.y, 0.05f);
  EXPECT_FLOAT_EQ(movement().recoilMultiplier, 1.2f);
}

TEST_F(Movement, SprintDrainsStaminaAndStopsWhenItIsSpent) {
  // Six points at 0.1 s each last 0.6 s, about 36 frames; the 2 + 40 frames below outlast that
  // with a little to spare.
  player().stamina = 6;
  hold(Key::W);
  hold(Key::LeftShift);
  frames(2);
  EXPECT_TRUE(movement().running);
  EXPECT_EQ(movement().speed, movement().runningSpeed);
  frames(40);  // one point every 0.1 s: spent well within this
  EXPECT_EQ(player().stamina, 0);
  EXPECT_FALSE(movement().running);
  EXPECT_EQ(movement().speed, movement().defaultSpeed);
  frames(30);  // still holding the key, the player walks and rests
  EXPECT_FALSE(movement().running);
  EXPECT_GT(player().stamina, 0);
  release(Key::LeftShift);
  release(Key::W);
}

TEST_F(Movement, AJumpRisesAndLands) {
  frames(15);  // the grounding pause after any earlier jump is over
  ASSERT_TRUE(movement().IsGrounded);
  float ground = body().position().y;
  hold(Key::Space);
  frame();
  release(Key::Space);
  float top = ground;
  // The highest point falls between frames, so the height is sampled after each one and the
  // maximum kept; 40 more frames then leave time to land.
  for (int i = 0; i < 40; ++i) {
    frame();
    top = std::max(top, body().position().y);
  }
  frames(40);
  // Reduces to v^2 / gravity, because the rise is slowed by only half the gravity value: a
  // JumpForce of 4 with a gravity of 16 would peak at 1.
  float peak = movement().JumpForce * movement().JumpForce / movement().gravity;  // v^2 / (2 * gravity / 2)
  EXPECT_NEAR(top - ground, peak, peak * 0.25f);
  EXPECT_NEAR(body().position().y, ground, 0.05f);
  EXPECT_TRUE(movement().IsGrounded);
}

TEST_F(Movement, ClimbsAStepOfTheAuthoredHeightButNotAWall) {
  float step = player().get<engine::CharacterController>()->stepOffset;
  // Centred at half its height so that it rests on the platform, and kept at 90% of stepOffset so
  // that it is climbable. It covers z from 2.5 to 5.5; after 100 frames the player must still be
  // on it for the height check to hold, so a change of walking speed can upset this test.
  block(*runtime, "Step", platform + Vec3{0, step * 0.9f / 2, 4}, {6, step * 0.9f, 3}, "Ground");
  block(*runtime, "Wall", platform + Vec3{0, 1.5f, 12}, {6, 3, 1}, "Ground");
  hold(Key::W);
  frames(100);
  EXPECT_GT(body().position().z, platform.z + 4);
  EXPECT_NEAR(body().position().y, platform.y + step * 0.9f, 0.05f);
  frames(150);
  release(Key::W);
  // The wall is 1 deep around z = 12, so its near face is at 11.5; the player's centre has to stay
  // short of 11.11.
  EXPECT_LT(body().position().z, platform.z + 11.5f - 0.39f);  // held at the wall's face
}

TEST_F(Movement, CrouchingLowersTheViewShrinksTheCapsuleAndTheNoticeRadius) {
  float eye = player().firstPersonCamera->position().y;
  auto* capsule = player().get<engine::CharacterController>();
  hold(Key::C);
  frame();
  release(Key::C);
  // A further frame with the key up: the crouch is a toggle and must stay on after the release.
  frame();
  EXPECT_EQ(movement().pose, playerMovementHandler::poseMode::crouch);
  EXPECT_NEAR(capsule->height(), 2.2f / 1.3103448f, 1e-3f);
  EXPECT_FLOAT_EQ(player().detectableDist, movement().crouchDetectableDist);
  EXPECT_EQ(movement().speed, movement().crouchSpeed);
  EXPECT_LT(player().firstPersonCamera->position().y, eye - 0.2f);
  EXPECT_EQ(player().legsAnim->currentState(), "CrouchIdle");

  Vec3 before = body().position();
  hold(Key::W);
  frames(60);
  release(Key::W);
  // Sixty frames are one second, so the distance equals the speed; the margin covers the start of
  // the motion.
  EXPECT_NEAR(body().position().z - before.z, static_cast<float>(movement().crouchSpeed), 0.5f);
  EXPECT_NEAR(body().position().y, platform.y, 0.2f);  // still on the platform, not through it

  frames(20);  // a jump from a crouch stands up first
  hold(Key::Space);
  frame();
  release(Key::Space);
  EXPECT_EQ(movement().pose, playerMovementHandler::poseMode::stand);
  EXPECT_FLOAT_EQ(capsule->height(), 2.2f);
  EXPECT_FLOAT_EQ(player().detectableDist, movement().standDetectableDist);
}

TEST_F(Movement, MouseAndGamepadTurnThePlayerAndThePitchStopsAt90) {
  auto& input = engine::Runtime::current().service<engine::Input>();
  float yaw = movement().currentMouseLook.x;
  input.mouseMovedBy({40, 0});
  frames(5);
  EXPECT_GT(movement().currentMouseLook.x, yaw + 10);
  // The look angle is not confined to one turn, while the body's is, so it is wrapped first: 370
  // compares as 10 and -10 as 350.
  EXPECT_NEAR(body().eulerAngles().y, mathf::repeat(movement().currentMouseLook.x, 360), 0.01f);

  // Pushes far more than is needed to reach the limit, so the result does not hang on the
  // sensitivity. The way back covers 180 degrees instead of at most about 90, hence twice the
  // frames.
  for (int i = 0; i < 30; ++i) {
    input.mouseMovedBy({0, 400});
    frame();
  }
  EXPECT_FLOAT_EQ(movement().currentMouseLook.y, 90);
  EXPECT_NEAR(player().firstPersonCamera->forward().y, 1, 1e-3f);  // straight up
  for (int i = 0; i < 60; ++i) {
    input.mouseMovedBy({0, -400});
    frame();
  }
  EXPECT_FLOAT_EQ(movement().currentMouseLook.y, -90);

  yaw = movement().currentMouseLook.x;
  input.gamepadConnectedChanged(true);
  // A stick reports a position rather than a movement: this one value keeps turning the view in
  // each frame until the axis is set back to 0.
  input.gamepadAxisMoved(engine::GamepadAxis::RightX, 1);
  frames(30);
  input.gamepadAxisMoved(engine::GamepadAxis::RightX, 0);
  EXPECT_GT(movement().currentMouseLook.x, yaw + 20);
}

TEST_F(Movement, GamepadStickWalksAndSprintsWhenPushedFully) {
  auto& input = engine::Runtime::current().service<engine::Input>();
  input.gamepadConnectedChanged(true);
  Vec3 start = body().position();
  // Partly pushed walks and fully pushed runs, with no sprint key; the switch lies somewhere
  // between 0.6 and 1.
  input.gamepadAxisMoved(engine::GamepadAxis::LeftY, 0.6f);
  frames(60);
  EXPECT_FALSE(movement().running);
  EXPECT_GT(body().position().z, start.z + 1);
  input.gamepadAxisMoved(engine::GamepadAxis::LeftY, 1);
  frames(3);
  EXPECT_TRUE(movement().running);
  input.gamepadAxisMoved(engine::GamepadAxis::LeftY, 0);
  frames(3);
  EXPECT_FALSE(movement().running);
  input.gamepadButtonChanged(engine::GamepadButton::East, true);
  frames(2);
  EXPECT_EQ(movement().pose, playerMovementHandler::poseMode::crouch);
}

TEST_F(Movement, TheTouchSchemeWalksByTheJoystickAxesAndLooksByTheLookZone) {
  movement().androidControls = true;
  Vec3 start = body().position();
  // The axis keeps its value over the 60 frames, so it has to be set back to 0 by hand. The
  // setters are static and belong to no particular player.
  InputManager::set_axis_vertical(1);
  frames(60);
  InputManager::set_axis_vertical(0);
  EXPECT_NEAR(Vec3::distance(flat(body().position()), flat(start)), static_cast<float>(movement().defaultSpeed), 0.2f);
  InputManager::set_axis_cameraHorizontal(2);
  frames(10);
  InputManager::set_axis_cameraHorizontal(0);
  EXPECT_GT(movement().currentMouseLook.x, 40);
}

TEST_F(Movement, UnderWaterGravityAndJumpWeakenAndTheTintShows) {
  // Read before the event, since going under water changes these fields in place; the same numbers
  // must come back exactly on surfacing. A gravity of 10 would become 2, a jump of 5 would become
  // 2.
  float gravity = movement().gravity, jump = movement().JumpForce;
  EnvoirnmentController::instance->onUnderwater.raise(true);
  EXPECT_FLOAT_EQ(movement().gravity, gravity * 0.2f);
  EXPECT_FLOAT_EQ(movement().JumpForce, jump * 0.4f);
  EXPECT_TRUE(player().waterFilter->enabled());
  body().setPosition(platform + Vec3{0, 3, 0});  // in the water nothing holds the player up, but it counts as ground
  frames(15);
  EXPECT_TRUE(movement().IsGrounded);
  EnvoirnmentController::instance->onUnderwater.raise(false);
  EXPECT_FLOAT_EQ(movement().gravity, gravity);
  EXPECT_FLOAT_EQ(movement().JumpForce, jump);
  EXPECT_FALSE(player().waterFilter->enabled());
}

// Deep water over the platform: the player floats with the head out, strokes slower than walking,
// dives on C, drowns slowly once the breath is spent, and drinks with the interaction key.
TEST_F(Movement, InDeepWaterThePlayerSwimsDivesDrownsAndDrinks) {
  engine::Object& water = *EnvoirnmentController::instance->waterTransform;
  Vec3 lake = water.position();
  // Raises the scene's own water to 5 above the platform, so swimming is triggered by depth and
  // not by an event raised in the test. The 240 frames give the player 4 seconds to float up.
  float surface = platform.y + 5;
  water.setPosition({lake.x, surface, lake.z});
  frames(240);
  EXPECT_TRUE(movement().swimming);
  EXPECT_GT(player().headPos->position().y, surface) << "floating with the head out";
  EXPECT_NEAR(body().position().y, surface - movement().floatDepth, 0.1f);
  auto& breath = *body().get<Breath>();
  EXPECT_FALSE(breath.breathBar->object().activeSelf()) << "no breath bar above the surface";

  Vec3 start = body().position();
  hold(Key::W);
  frames(120);
  release(Key::W);
  float swum = Vec3::distance(flat(body().position()), flat(start));
  EXPECT_NEAR(swum, movement().defaultSpeed * 2 * movement().swimSpeedFactor, 0.6f);

  // In water C works while held, unlike the toggle on land: the player stays down until the
  // release below and then rises.
  hold(Key::C);
  frames(120);
  EXPECT_LT(player().headPos->position().y, surface);
  EXPECT_TRUE(movement().isUnderwater);
  EXPECT_TRUE(breath.breathBar->object().activeSelf());
  int health = player().health;
  frames(60);
  EXPECT_EQ(player().health, health) << "held breath";
  // Cuts the remaining breath short instead of waiting it out. The 3 seconds that follow must
  // contain exactly one hit, so a longer run could count a second one.
  breath.breath = 0.5f;
  frames(60 * 3);
  EXPECT_EQ(player().health, health - breath.drownDamage) << "one drowning hit once the breath ran out";
  release(Key::C);
  frames(240);
  EXPECT_GT(player().headPos->position().y, surface) << "back up";
  EXPECT_FALSE(breath.breathBar->object().activeSelf());

  player().thirst = 50;
  // Negative pitch looks down, as 90 is straight up. The next two frames let the prompt appear
  // before F is pressed.
  movement().currentMouseLook.y = -60;  // looking down at the water
  frames(2);
  EXPECT_EQ(player().interactText->text, player().drinkPrompt);
  hold(Key::F);
  frame();
  release(Key::F);
  frame();
  EXPECT_EQ(player().thirst, 50 + player().drinkAmount);
  water.setPosition(lake);
}

}  // namespace

// On the server a player is driven by its client's input frames through the same movement code; the
// machine's own keys no longer reach it, and a held button asks once.
TEST_F(Movement, AClientsInputFramesDriveThePlayerInsteadOfTheLocalKeys) {
  Vec3 start = body().position();
  InputFrame frame{.sequence = 1, .frameTime = 1 / 60.0f, .moveX = 0, .moveY = 1, .yaw = 90, .pitch = 20};
  // Received once but applied over all 60 frames: the latest input stays in force until another
  // arrives. S is held locally meanwhile and would pull the player back if it still counted.
  player().input.receive(frame);
  hold(Key::S);
  frames(60);
  release(Key::S);
  Vec3 walked = flat(body().position() - start);
  EXPECT_NEAR(walked.x, static_cast<float>(movement().defaultSpeed), 0.4f) << "a yaw of 90 faces +x";
  EXPECT_NEAR(walked.z, 0, 0.1f);
  EXPECT_NEAR(body().eulerAngles().y, 90, 0.01f);
  EXPECT_NEAR(movement().currentMouseLook.y, 20, 0.01f);

  // Carries a higher sequence number and leaves out the movement, so only the jump is asked for.
  // No later frame clears the button, which keeps it held through the landing.
  frame = {.sequence = 2, .frameTime = 1 / 60.0f, .buttons = ButtonJump};
  player().input.receive(frame);
  frames(8);
  EXPECT_GT(body().position().y, platform.y + 0.15f);
  frames(60);
  EXPECT_NEAR(body().position().y, platform.y, 0.05f) << "the button still held makes no second jump";
}
