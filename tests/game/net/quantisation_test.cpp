/*
 * Checks the rounding that poses, velocities and health go through on the way into an EntityState
 * and back out. A table of poses is written with setPose and read with poseOf, and the resulting
 * state is then encoded and decoded to show that it is legal on the wire. The expected values are
 * the rounded ones, so the tests pin down the steps and the limits themselves.
 */
#include "game/net/quantisation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(NetQuantisation, PosesComeBackWithinHalfAStepAndStayInRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    EntityPose sent, expected;
  } cases[] = {
      {"within the box",
       {{123.456f, 7.891f, -999.994f}, 12.34f, -45.67f, 10},
       {{123.46f, 7.89f, -999.99f}, 12.3f, -45.7f, 10}},
      {"yaw just short of a turn wraps to 0", {{}, 359.97f, 0, 0}, {{}, 0, 0, 0}},
      {"negative yaw and roll wrap", {{}, -90, 0, -190}, {{}, 270, 0, 170}},
      {"looking past straight up stops there", {{}, 0, 135, 0}, {{}, 0, 90, 0}},
      {"outside the box is clamped to it", {{5000, 2000, -5000}, 0, 0, 0}, {{4096, 1024, -4096}, 0, 0, 0}},
      {"not a number is the origin", {{nan, 1, 1}, nan, nan, nan}, {{0, 1, 1}, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EntityState state;
    setPose(state, c.sent);
    EntityPose got = poseOf(state);
    // The tolerance is far below a step (0.01 for positions, 0.1 for angles), so a value left
    // unrounded fails too: 123.456 is 0.004 away from 123.46.
    EXPECT_NEAR(got.position.x, c.expected.position.x, 0.001f) << c.what;
    EXPECT_NEAR(got.position.y, c.expected.position.y, 0.001f) << c.what;
    EXPECT_NEAR(got.position.z, c.expected.position.z, 0.001f) << c.what;
    EXPECT_NEAR(got.yaw, c.expected.yaw, 0.001f) << c.what;
    EXPECT_NEAR(got.pitch, c.expected.pitch, 0.001f) << c.what;
    EXPECT_NEAR(got.roll, c.expected.roll, 0.001f) << c.what;
    // Whatever the scene had, the state is one the decoder takes.
    std::string why;
    // Tick 2 against baseline 1, with entity 1 sent under FieldsKnown, so the decoder gets to
    // judge the state that setPose made.
    std::string bytes = encodeMessage(SnapshotMessage{2, 1, 0, {}, {}, {{1, FieldsKnown, state}}, {}});
    EXPECT_TRUE(decodeMessage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, why))
        << c.what << ": " << why;
  }
}

TEST(NetQuantisation, VelocityAndHealthSteps) {
  EntityState state;
  state.velocity = quantiseVelocity({1.234f, -400, 0.004f});
  // -400 is held at -327.67, which is -32767 steps of 0.01, while 0.004 is under half a step and
  // becomes 0.
  EXPECT_EQ(velocityOf(state), (Vec3{1.23f, -327.67f, 0}));

  EXPECT_EQ(healthByte(100, 100), 255);
  // 0.01 of 100 is 0.0255 on the scale of 255 and would round to 0, which stands for dead, so it
  // is raised to 1.
  EXPECT_EQ(healthByte(0.01f, 100), 1) << "a sliver of health is still alive";
  EXPECT_EQ(healthByte(0, 100), 0);
  EXPECT_EQ(healthByte(-5, 100), 0);
  EXPECT_EQ(healthByte(150, 100), 255);
  EXPECT_EQ(healthByte(50, 0), 0);
}
