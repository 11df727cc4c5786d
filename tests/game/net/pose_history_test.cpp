/*
 * Records a target moving at a steady speed, so that its x is ten times the time, and checks how
 * far back a shot looks and which poses are kept.
 */
#include "game/net/pose_history.h"

#include <gtest/gtest.h>

TEST(PoseHistory, AShotSeesTheTargetWhereTheShooterDidUpTo200MsBack) {
  // A zombie walking 10 m/s along x, recorded at each 50 Hz physics step for three seconds.
  PoseHistory history;
  const double step = 0.02;
  double now = 0;
  for (int i = 0; i <= 150; ++i) {
    now = i * step;
    history.record(now, 7, {{static_cast<float>(now * 10), 0, 0}, 0, 0, 0});
  }
  struct Case {
    const char* what;
    double roundTrip, secondsBack;
  } cases[] = {
      {"a shooter on the same machine still sees others 100 ms late", 0, 0.1},
      {"between two steps", 0.035, 0.135},
      {"a slow shooter is rewound 200 ms at most", 0.5, 0.2},
  };
  for (const Case& c : cases) {
    // The time back is the round trip plus 100 ms, capped at 200: 35 ms gives 135, so time 2.865
    // and x = 28.65, between the steps at 2.86 and 2.88.
    double at = PoseHistory::rewoundTime(now, c.roundTrip);
    EXPECT_NEAR(at, now - c.secondsBack, 1e-9) << c.what;
    auto pose = history.poseAt(7, at);
    ASSERT_TRUE(pose) << c.what;
    EXPECT_NEAR(pose->position.x, (now - c.secondsBack) * 10, 1e-3) << c.what;
  }
  // Time 0 is long forgotten, so the oldest pose kept is returned; its x must lie between 27.8 and
  // 28.
  float oldest = history.poseAt(7, 0)->position.x;
  EXPECT_LE(oldest, (now - 0.2) * 10 + 1e-3) << "a shot 200 ms back is still judged between two poses";
  EXPECT_GE(oldest, (now - 0.2 - step) * 10 - 1e-3) << "older poses are forgotten";
  EXPECT_FALSE(history.poseAt(8, now)) << "never recorded";
  history.forget(7);
  EXPECT_FALSE(history.poseAt(7, now)) << "gone";
}
