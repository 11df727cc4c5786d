/*
 * Sends touches and button events to the on-screen controls and reads the outcome from
 * InputManager. A touch goes into the engine's Input, the next frame lets the joystick or look
 * zone handle it, and the axes and request flags are checked after that. InputManager's state is
 * static and outlives a runtime, so the fixture clears it before each test and the plain axis test
 * clears it at its end.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/register.h"
#include "game/player/camera_follow_script.h"
#include "engine/ui/button.h"
#include "game/player/fps_control.h"
#include "game/player/hit_button.h"
#include "game/player/input_manager.h"
#include "game/player/joystick_script.h"
#include "support/runtime_fixture.h"

namespace {

using testing_support::RuntimeTest;

// The joystick and the look zone on a 1280x720 screen: the joystick zone is the lower-left quarter,
// its sprint zone the strip above it; the look zone is the right half.
class TouchControls : public RuntimeTest {
 protected:
  TouchControls() {
    InputManager::clear();
    engine::Object* canvas = runtime->create("Canvas");
    canvas->add<engine::ui::Canvas>();
    // Corners are anchors, fractions of the canvas counted from the lower left: {0.5, 0.5} is
    // pixel 640, 360.
    auto zone = [&](const char* name, Vec2 min, Vec2 max) {
      auto* rect = runtime->create(name, canvas)->add<engine::ui::RectTransform>();
      rect->setAnchors(min, max);
      return rect;
    };
    joystick = runtime->create("Joystick", canvas)->add<HitJoystick>();
    joystick->thisRect = zone("MoveZone", {0, 0}, {0.5f, 0.5f});
    joystick->sprintRect = zone("SprintZone", {0, 0.6f}, {0.5f, 1});
    joystick->joystick = zone("Base", {0, 0}, {0, 0});
    joystick->joystickHandle = zone("Handle", {0, 0}, {0, 0});
    look = runtime->create("Look", canvas)->add<FPSControl>();
    look->thisRect = zone("LookZone", {0.5f, 0}, {1, 1});
    look->cameraSensitivity = 2;
    frames(1);
  }
  engine::Input& input() { return engine::Runtime::current().service<engine::Input>(); }

  HitJoystick* joystick = nullptr;
  FPSControl* look = nullptr;
};

TEST_F(TouchControls, JoystickGivesDirectionOnlyAndFollowsOneFinger) {
  input().touchBegan(1, {200, 200});
  frames(1);
  // A drag of 3 pixels and one of 300 both have to read 1, so the length of the drag does not
  // matter. Even the longer one ends at x 500, inside the zone's 640.
  for (float dx : {3.0f, 300.0f}) {
    input().touchMoved(1, {200 + dx, 200});
    frames(1);
    EXPECT_FLOAT_EQ(InputManager::axis_horizontal(), 1) << dx;
    EXPECT_FLOAT_EQ(InputManager::axis_vertical(), 0) << dx;
  }
  input().touchBegan(2, {100, 100});  // a second finger in the zone is ignored
  input().touchMoved(2, {100, 50});
  frames(2);
  EXPECT_FLOAT_EQ(InputManager::axis_horizontal(), 1);
  // The stored id is not the number the touch was sent with: touch 1 is finger 0 here, and so is
  // touch 5 in the look test. -1 stands for no finger.
  EXPECT_EQ(joystick->thisFingerId, 0);
}

TEST_F(TouchControls, DraggingIntoTheSprintZoneSprintsOnceAndLiftingAlwaysStops) {
  input().touchBegan(1, {200, 200});
  frames(1);
  // The sprint strip begins at 0.6 * 720 = 432, so y 500 is inside it and the later 300 is below
  // it.
  input().touchMoved(1, {200, 500});
  frames(1);
  EXPECT_TRUE(InputManager::justStartedRunning);
  InputManager::justStartedRunning = false;  // the movement took it
  input().touchMoved(1, {210, 520});
  frames(1);
  EXPECT_FALSE(InputManager::justStartedRunning);  // still in the zone: no second request
  input().touchMoved(1, {210, 300});
  frames(1);
  EXPECT_TRUE(InputManager::justStoppedRunning);
  // Going back into the strip makes the finger lift in the middle of a sprint, where running, the
  // axis and the finger id all have to return to rest.
  input().touchMoved(1, {210, 500});
  frames(1);
  input().touchEnded(1);
  frames(1);
  EXPECT_TRUE(InputManager::justStoppedRunning);
  EXPECT_FALSE(InputManager::running);
  EXPECT_FLOAT_EQ(InputManager::axis_vertical(), 0);
  EXPECT_EQ(joystick->thisFingerId, -1);
}

TEST_F(TouchControls, ALookFingerThatRestsStopsTheTurn) {
  input().touchBegan(5, {900, 300});
  frames(1);
  // The finger moves by 10 and -4 pixels. With a sensitivity of 2 that gives 20 and -8, each times
  // pixelScale.
  input().touchMoved(5, {910, 296});
  frames(1);
  EXPECT_FLOAT_EQ(InputManager::axis_cameraHorizontal(), 10 * 2 * FPSControl::pixelScale);
  EXPECT_FLOAT_EQ(InputManager::axis_cameraVertical(), -4 * 2 * FPSControl::pixelScale);
  // No movement arrives before this frame, so the axis has to be written back to zero; otherwise
  // the view would go on turning at the last rate.
  frames(1);
  EXPECT_FLOAT_EQ(InputManager::axis_cameraHorizontal(), 0);
  input().touchBegan(6, {100, 300});  // the joystick's side: not a look finger
  frames(1);
  EXPECT_EQ(look->rightFingerId, 0);
}

TEST_F(TouchControls, FireFollowsItsButtonWhileAimAndTheOthersAreOneShotRequests) {
  auto button = [&](HitButton::Action action) {
    engine::Object* o = runtime->create("Button");
    auto* b = o->add<engine::ui::Button>();
    o->add<HitButton>()->action = action;
    return b;
  };
  auto* fire = button(HitButton::Action::Fire);
  auto* aim = button(HitButton::Action::Secondary);
  auto* reload = button(HitButton::Action::Reload);
  frames(1);
  // The events are raised directly and no frame runs in between, so the flags have to change
  // inside the handlers. Release withdraws fire and aim but leaves the reload request standing.
  fire->onPress.raise();
  EXPECT_TRUE(InputManager::firing1 && InputManager::justFired1);
  fire->onRelease.raise();
  EXPECT_FALSE(InputManager::firing1 || InputManager::justFired1);
  aim->onPress.raise();
  EXPECT_TRUE(InputManager::justFired2);
  aim->onRelease.raise();
  EXPECT_FALSE(InputManager::justFired2);
  reload->onPress.raise();
  reload->onRelease.raise();
  EXPECT_TRUE(InputManager::justReloaded);  // waits for the firearm to take it
}

TEST(InputManagerAxes, MoveAxesClampAndLookAxesDoNot) {
  // 2.5 is cut to 1 for moving, where the axis is a share of full speed, but kept for looking,
  // where it is an amount of turn.
  InputManager::set_axis_vertical(2.5f);
  InputManager::set_axis_cameraVertical(2.5f);
  EXPECT_FLOAT_EQ(InputManager::axis_vertical(), 1);
  EXPECT_FLOAT_EQ(InputManager::axis_cameraVertical(), 2.5f);
  InputManager::clear();
}

TEST_F(TouchControls, ChaseCameraSettlesBehindAndAboveAndClosesAPartOfTheGapEachFrame) {
  engine::Object* car = runtime->create("Car");
  car->setPosition({10, 0, 10});
  auto* cam = runtime->create("Cam")->add<CameraFollowScript>();
  cam->target = car;
  // Enough frames for the gap to shrink to nothing measurable. The camera rests 3 above and 3
  // behind the car, at {10, 3, 7}.
  frames(300);
  EXPECT_NEAR(Vec3::distance(cam->object().position(), {10, 3, 7}), 0, 1e-3f);
  car->setPosition({10, 0, 20});
  frames(1);
  float gap = Vec3::distance(cam->object().position(), {10, 3, 17});
  frames(1);
  // Dividing two successive gaps gives the share closed in one frame whatever the distance: the
  // jump of 10 leaves about 9.17, then 8.40, so 5/60 or 0.083 goes each time.
  EXPECT_NEAR(1 - Vec3::distance(cam->object().position(), {10, 3, 17}) / gap, 5.0f / 60, 1e-3f);
}

}  // namespace
