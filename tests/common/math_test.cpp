/*
 * Pins down the conventions of the vector, quaternion and colour helpers: which way each axis
 * turns, the order of Euler angles, and how interpolation and projection behave at their limits.
 * Rotations are mostly checked by turning a vector and comparing the result, because different
 * angles can describe the same rotation.
 */
#include <gtest/gtest.h>

#include "common/color.h"
#include "common/quat.h"
#include "common/vec.h"

namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, tol) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, tol) << a << " vs " << b;
}

TEST(Axes, YawTurnsForwardTowardsRight) {
  expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
  expectNear(Quat::euler(0, -90, 0) * Vec3::forward(), Vec3::left());
}

TEST(Axes, PositivePitchLooksDown) {
  expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down());
  // Pitching forward down by 30 degrees gives y = -sin 30 = -0.5 and z = cos 30 = 0.866.
  expectNear(Quat::euler(30, 0, 0) * Vec3::forward(), Vec3{0, -0.5f, 0.8660254f});
}

TEST(Axes, RollTurnsRightTowardsUp) { expectNear(Quat::euler(0, 0, 90) * Vec3::right(), Vec3::up()); }

TEST(Axes, CrossOfRightAndUpIsForward) { EXPECT_EQ(Vec3::cross(Vec3::right(), Vec3::up()), Vec3::forward()); }

// In a quaternion product the rightmost factor acts first, so the roll of -70 comes before the
// pitch of 25 and the yaw of 40.
TEST(Euler, AppliedZThenXThenY) {
  Quat composed = Quat::angleAxis(40, Vec3::up()) * Quat::angleAxis(25, Vec3::right()) *
                  Quat::angleAxis(-70, Vec3::forward());
  Vec3 v{0.3f, -1.2f, 2.0f};
  expectNear(Quat::euler(25, 40, -70) * v, composed * v);
}

TEST(Euler, RoundTripsIntoZeroTo360) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-30, 200, 5}, {80, -45, 170}, {0, 359, 0}, {45, 90, 0}};
  for (Vec3 e : cases) {
    Vec3 back = Quat::euler(e).eulerAngles();
    for (float c : {back.x, back.y, back.z}) {
      EXPECT_GE(c, 0.0f);
      EXPECT_LT(c, 360.0f);
    }
    // Three different components make a swapped or flipped axis show up in the result.
    Vec3 v{1, 2, 3};
    expectNear(Quat::euler(back) * v, Quat::euler(e) * v, 1e-3f);
  }
  // A pitch of -30 comes back as 330, its equal within 0 to 360.
  expectNear(Quat::euler(-30, 200, 5).eulerAngles(), {330, 200, 5}, 1e-2f);
}

// At a pitch of 90, yaw and roll turn about the same line, so the split between them is not
// unique. Up is compared instead: it lands on the horizontal heading of 30 degrees.
TEST(Euler, StraightDownKeepsYaw) {
  Vec3 e = Quat::euler(90, 30, 0).eulerAngles();
  EXPECT_NEAR(e.x, 90, 1e-2f);
  expectNear(Quat::euler(e) * Vec3::up(), Quat::euler(90, 30, 0) * Vec3::up(), 1e-3f);
}

TEST(LookRotation, PointsForwardAlongTheDirection) {
  expectNear(Quat::lookRotation({1, 0, 0}).eulerAngles(), {0, 90, 0}, 1e-3f);
  // The direction need not have unit length, and looking down gives a positive pitch.
  expectNear(Quat::lookRotation({0, -1, 1}).eulerAngles(), {45, 0, 0}, 1e-3f);
  Vec3 d = Vec3{-2, 1, 3}.normalized();
  expectNear(Quat::lookRotation(d) * Vec3::forward(), d);
  // Straight up has no yaw to keep but must still look up.
  expectNear(Quat::lookRotation(Vec3::up()) * Vec3::forward(), Vec3::up());
}

TEST(Interpolation, SlerpHalfwayAndEnds) {
  Quat a = Quat::euler(0, 0, 0), b = Quat::euler(0, 90, 0);
  expectNear(Quat::slerp(a, b, 0.5f).eulerAngles(), {0, 45, 0}, 1e-3f);
  EXPECT_NEAR(Quat::angle(Quat::slerp(a, b, 1.0f), b), 0.0f, 1e-2f);
  EXPECT_NEAR(Quat::angle(a, b), 90.0f, 1e-3f);
  expectNear(Quat::rotateTowards(a, b, 30).eulerAngles(), {0, 30, 0}, 1e-3f);
  expectNear(Vec3::lerp({0, 0, 0}, {2, 4, 6}, 0.25f), {0.5f, 1, 1.5f});
  // A factor above 1 is clamped, so the result stops at the end point.
  expectNear(Vec3::lerp({0, 0, 0}, {2, 4, 6}, 2.0f), {2, 4, 6});
  EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST(Vectors, DistancesAnglesAndProjections) {
  EXPECT_FLOAT_EQ(Vec3::distance({1, 2, 3}, {4, 6, 3}), 5.0f);
  EXPECT_NEAR(Vec3::angle(Vec3::forward(), Vec3::right()), 90.0f, 1e-4f);
  expectNear(Vec3::projectOnPlane({1, 5, 2}, Vec3::up()), {1, 0, 2});
  expectNear(Vec3::moveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  // A zero vector has no direction and normalizes to zero, not to NaN.
  EXPECT_EQ(Vec3{}.normalized(), Vec3{});
  // The difference is signed and takes the short way round: 350 to 10 is +20, not -340.
  EXPECT_NEAR(mathf::deltaAngle(350, 10), 20.0f, 1e-4f);
  EXPECT_NEAR(mathf::deltaAngle(10, 350), -20.0f, 1e-4f);
}

}  // namespace
