/*
 * Checks how raw key, mouse, touch and gamepad events turn into the per-frame state that game code
 * asks for. A test reports events to the input service, runs a frame so that they take effect,
 * then reads the result; press and release edges and touch phases therefore depend on how many
 * frames have run. Scripted tests hand the runtime a parsed script instead, whose steps are played
 * on the frames they name. The final test needs no runtime and looks only at how the parser
 * rejects bad lines.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "support/runtime_fixture.h"

using namespace engine;
using testing_support::RuntimeTest;

namespace {

class InputTest : public RuntimeTest {
 protected:
  // Fetched from the runtime on each call, so tests act on the same service that the frames
  // update.
  Input& in() { return runtime->service<Input>(); }
};

TEST_F(InputTest, KeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
  in().keyChanged(Key::F, true);
  frames(1);
  EXPECT_TRUE(in().getKeyDown(Key::F));
  EXPECT_TRUE(in().getKey(Key::F));
  // Nothing is reported before this frame: the press edge must expire by itself while the held
  // state stays.
  frames(1);
  EXPECT_FALSE(in().getKeyDown(Key::F));
  EXPECT_TRUE(in().getKey(Key::F));
  in().keyChanged(Key::F, false);
  frames(1);
  EXPECT_TRUE(in().getKeyUp(Key::F));
  EXPECT_FALSE(in().getKey(Key::F));
  frames(1);
  EXPECT_FALSE(in().getKeyUp(Key::F));
}

TEST_F(InputTest, TapWithinOneFrameIsSeenAsDownAndUp) {
  in().keyChanged(Key::B, true);
  // Press and release both arrive before the frame. Keeping only the final state would lose the
  // tap, so both edges show although the key does not read as held.
  in().keyChanged(Key::B, false);
  frames(1);
  EXPECT_TRUE(in().getKeyDown(Key::B));
  EXPECT_TRUE(in().getKeyUp(Key::B));
  EXPECT_FALSE(in().getKey(Key::B));
}

// While a text field has the keyboard, play sees no key and no key axis; the interface still does. The
// key that ends the typing stays held back for the rest of its frame.
TEST_F(InputTest, ATextFieldWithTheKeyboardHidesEveryKeyFromPlayUntilTheNextFrame) {
  in().setTextFieldFocused(true);
  in().keyChanged(Key::W, true);
  in().keyChanged(Key::Return, true);
  frames(10);
  // C is pressed in the last frame of typing, so its press is still current when the field gives
  // up the keyboard below.
  in().keyChanged(Key::C, true);
  frames(1);
  EXPECT_FALSE(in().getKeyDown(Key::C));
  EXPECT_FALSE(in().getKey(Key::W));
  EXPECT_EQ(in().getAxis("Vertical"), 0);
  EXPECT_TRUE(in().getKeyDownForUi(Key::C));
  // No frame runs between this call and the next check, so hiding must outlast the flag; otherwise
  // the key that closed the field would also act in play.
  in().setTextFieldFocused(false);
  EXPECT_FALSE(in().getKeyDown(Key::C)) << "not in the frame the typing ended";
  frames(1);
  EXPECT_TRUE(in().getKey(Key::W)) << "held keys count again";
  EXPECT_FALSE(in().getKeyDown(Key::C)) << "no press carried over";
}

TEST_F(InputTest, KeyNamesRoundTrip) {
  EXPECT_EQ(keyFromName("LeftShift"), Key::LeftShift);
  EXPECT_EQ(keyName(Key::Space), "Space");
  // An unknown name gives an empty optional, not an exception; the script parser test below
  // expects its own error for the same name.
  EXPECT_FALSE(keyFromName("Hyper").has_value());
}

TEST_F(InputTest, KeyboardAxisEasesInSnapsOnReverseAndFallsBack) {
  // A step of 0.1 s at 3 per second moves the axis by 0.3 a frame, which keeps the expected values
  // easy to follow.
  const float dt = 0.1f;
  in().keyChanged(Key::D, true);
  frames(1, dt);
  EXPECT_NEAR(in().getAxis("Horizontal"), 0.3f, 1e-5f);  // sensitivity 3 per second
  EXPECT_EQ(in().getAxisRaw("Horizontal"), 1.0f);
  // Six frames would add up to 1.8, so this also checks that the axis stops at 1.
  frames(5, dt);
  EXPECT_FLOAT_EQ(in().getAxis("Horizontal"), 1.0f);
  // Reversing snaps through zero first.
  in().keyChanged(Key::D, false);
  in().keyChanged(Key::A, true);
  // From 1, plain easing would reach only 0.7; snapping to zero first gives 0 - 0.3 = -0.3.
  frames(1, dt);
  EXPECT_NEAR(in().getAxis("Horizontal"), -0.3f, 1e-5f);
  in().keyChanged(Key::A, false);
  frames(1, dt);
  EXPECT_NEAR(in().getAxis("Horizontal"), 0.0f, 1e-5f);  // gravity 3 per second from -0.3
  // Both keys cancel out.
  in().keyChanged(Key::W, true);
  in().keyChanged(Key::S, true);
  frames(1, dt);
  EXPECT_EQ(in().getAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, MouseAxesAreThisFramesMovementOnly) {
  in().mouseMovedTo({100, 100});
  frames(1);
  EXPECT_EQ(in().getAxis("Mouse X"), 0.0f);  // where the pointer starts is no movement
  // From (100, 100) to (110, 95) is a movement of (10, -5), before the axis scale.
  in().mouseMovedTo({110, 95});
  frames(1);
  EXPECT_FLOAT_EQ(in().getAxis("Mouse X"), 10 * Input::mouseAxisScale);
  EXPECT_FLOAT_EQ(in().getAxis("Mouse Y"), -5 * Input::mouseAxisScale);
  frames(1);
  EXPECT_EQ(in().getAxis("Mouse X"), 0.0f);
  // An unknown axis name throws instead of reading as 0, so a misspelt name can't pass for an idle
  // axis.
  EXPECT_THROW(in().getAxis("Jump"), std::invalid_argument);
}

TEST_F(InputTest, TouchGoesThroughItsPhasesWithDeltas) {
  // 77 is the id given by the caller; game code sees the small finger id 0 instead, while later
  // events for this touch still use 77.
  in().touchBegan(77, {10, 20});
  frames(1);
  ASSERT_EQ(in().touchCount(), 1);
  EXPECT_EQ(in().getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in().getTouch(0).fingerId, 0);
  frames(1);
  EXPECT_EQ(in().getTouch(0).phase, TouchPhase::Stationary);
  in().touchMoved(77, {13, 24});
  frames(1);
  EXPECT_EQ(in().getTouch(0).phase, TouchPhase::Moved);
  // From (10, 20) to (13, 24) gives (3, 4); the next frame without a move goes back to a zero
  // delta.
  EXPECT_EQ(in().getTouch(0).deltaPosition, (Vec2{3, 4}));
  frames(1);
  EXPECT_EQ(in().getTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in().getTouch(0).deltaPosition, (Vec2{0, 0}));
  in().touchEnded(77);
  frames(1);
  // An ended touch stays listed for one frame so that game code can see it end, then leaves the
  // list.
  EXPECT_EQ(in().getTouch(0).phase, TouchPhase::Ended);
  frames(1);
  EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(InputTest, FingersGetSmallIdsAndAQuickTapIsSeenBegunThenEnded) {
  in().touchBegan(1000, {0, 0});
  in().touchBegan(2000, {5, 5});
  frames(1);
  ASSERT_EQ(in().touchCount(), 2);
  EXPECT_EQ(in().getTouch(1).fingerId, 1);
  // The second argument marks the touch as cancelled, which shows as its own phase instead of
  // Ended.
  in().touchEnded(1000, true);
  in().touchBegan(3000, {9, 9});
  // This finger begins and ends before a frame runs, so its two phases are spread over two frames:
  // Began first, Ended on the next.
  in().touchEnded(3000);
  frames(1);
  ASSERT_EQ(in().touchCount(), 3);
  EXPECT_EQ(in().getTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(in().getTouch(2).phase, TouchPhase::Began);
  // The cancelled touch is still listed with id 0 and the second finger has id 1, so the new one
  // gets 2.
  EXPECT_EQ(in().getTouch(2).fingerId, 2);
  frames(1);
  ASSERT_EQ(in().touchCount(), 2);
  // The cancelled touch has left, so the same finger moved from index 2 to 1. An index is good for
  // one frame only; the finger id is what identifies a touch.
  EXPECT_EQ(in().getTouch(1).phase, TouchPhase::Ended);
}

TEST_F(InputTest, MouseCanActAsAFinger) {
  in().simulateTouchWithMouse = true;
  in().mouseMovedTo({50, 60});
  // The position is reported before the button, so the emulated touch begins where the pointer is.
  in().mouseButtonChanged(0, true);
  frames(1);
  ASSERT_EQ(in().touchCount(), 1);
  EXPECT_TRUE(in().getTouch(0).emulated);
  EXPECT_EQ(in().getTouch(0).position, (Vec2{50, 60}));
  in().mouseMovedTo({70, 60});
  frames(1);
  EXPECT_EQ(in().getTouch(0).phase, TouchPhase::Moved);
  in().mouseButtonChanged(0, false);
  frames(1);
  EXPECT_EQ(in().getTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, LosingFocusReleasesEverything) {
  in().keyChanged(Key::W, true);
  in().touchBegan(5, {1, 1});
  frames(2);
  // No release came for the key or the finger, so this call must produce both: an up edge for the
  // key and a cancelled phase for the touch, seen on the next frame.
  in().releaseAll();
  frames(1);
  EXPECT_TRUE(in().getKeyUp(Key::W));
  EXPECT_EQ(in().getTouch(0).phase, TouchPhase::Canceled);
}

}  // namespace

namespace {

TEST_F(InputTest, ScriptPlaysStepsOnTheirFrames) {
  // Each line starts with a frame number, and the lines need not be in frame order. Text after #
  // and blank lines are skipped, which leaves eight steps.
  auto script = InputScript::parse(
      "# walk forward, look, tap\n"
      "1 press W\n"
      "3 release W   # stop\n"
      "2 look 10 -4\n"
      "2 touch begin 7 100 200\n"
      "3 touch move 7 110 200\n"
      "4 touch end 7\n"
      "\n"
      "4 type hello\n"
      "4 screenshot shots/a picture.png  \n");
  EXPECT_EQ(script.size(), 8u);
  // The space inside the file name is kept while the blanks after it are trimmed.
  EXPECT_EQ(script.screenshotsAt(4), std::vector<std::string>{"shots/a picture.png"});
  EXPECT_TRUE(script.screenshotsAt(3).empty());
  EXPECT_EQ(script.lastFrame(), 4);
  runtime->service<ScriptedInputSource>().setScript(script);
  frames(1);
  EXPECT_TRUE(in().getKeyDown(Key::W));
  frames(1);
  EXPECT_FLOAT_EQ(in().getAxis("Mouse X"), 1.0f);
  EXPECT_EQ(in().getTouch(0).phase, TouchPhase::Began);
  frames(1);
  EXPECT_TRUE(in().getKeyUp(Key::W));
  EXPECT_EQ(in().getTouch(0).phase, TouchPhase::Moved);
  frames(1);
  EXPECT_EQ(in().getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in().inputString(), "hello");
}

TEST_F(InputTest, GamepadButtonsSticksAndTriggersWithADeadZoneAndTheMoveAxes) {
  // The runtime plays these steps as its frames pass, so each frames(1) below brings in the lines
  // of the next number.
  runtime->service<ScriptedInputSource>().setScript(InputScript::parse(
      "1 pad connect\n"
      "1 pad button South down\n"
      "1 pad axis LeftY 0.1\n"
      "1 pad axis RightTrigger 0.7\n"
      "2 pad axis LeftY 0.575\n"
      "2 pad axis LeftX -1\n"
      "3 pad disconnect\n"));
  frames(1);
  EXPECT_TRUE(in().gamepadConnected());
  EXPECT_TRUE(in().getGamepadButtonDown(GamepadButton::South));
  EXPECT_FLOAT_EQ(in().gamepadAxis(GamepadAxis::LeftY), 0);  // inside the dead zone
  // The trigger comes through unchanged, unlike the stick, whose values are rescaled.
  EXPECT_FLOAT_EQ(in().gamepadAxis(GamepadAxis::RightTrigger), 0.7f);
  frames(1);
  EXPECT_TRUE(in().getGamepadButton(GamepadButton::South));
  // A dead zone of 0.15 gives (0.575 - 0.15) / (1 - 0.15) = 0.5, so movement starts from 0 at the
  // edge of the zone instead of jumping.
  EXPECT_NEAR(in().gamepadAxis(GamepadAxis::LeftY), 0.5f, 1e-5f);  // rescaled past the dead zone
  EXPECT_NEAR(in().getAxis("Vertical"), 0.5f, 1e-5f);            // the stick drives the move axes
  EXPECT_FLOAT_EQ(in().getAxisRaw("Horizontal"), -1);
  // Reported before the frame that unplugs the pad, so the vertical axis goes straight from the
  // stick to the key.
  in().keyChanged(Key::W, true);
  frames(1);  // pulled out: released and centred; the key takes over
  EXPECT_FALSE(in().gamepadConnected());
  EXPECT_TRUE(in().getGamepadButtonUp(GamepadButton::South));
  EXPECT_FLOAT_EQ(in().getAxisRaw("Horizontal"), 0);
  EXPECT_FLOAT_EQ(in().getAxisRaw("Vertical"), 1);
}

TEST(InputScript, BadLinesAreNamed) {
  // Covers a missing frame number, a frame below 1, unknown words and names, missing values, and
  // extra text after a complete step.
  const char* bad[] = {"press W", "0 press W", "1 press Hyper", "1 jump", "1 touch wiggle 1", "1 button 5 down",
                       "1 move 3", "1 press W now", "1 pad button Select down", "1 pad axis Wheel 1",
                       "1 pad button South sideways", "1 pad axis LeftX", "1 pad shake", "1 screenshot  "};
  for (const char* line : bad) {
    try {
      InputScript::parse(std::string("1 press A\n") + line);
      // Reached only if parse did not throw; it records the failure and lets the remaining lines
      // run.
      ADD_FAILURE() << "accepted: " << line;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
