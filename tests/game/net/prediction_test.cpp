#include "game/net/prediction.h"

#include <gtest/gtest.h>

#include <deque>

#include "game/net/interpolation.h"

namespace {

constexpr float speed = 5;

// Walking on flat ground: the axes times the speed, with a wall at x = `wall` only the server knows of.
MovementState walkTo(const MovementState& s, const InputFrame& f, float wall) {
  Vec3 velocity{f.moveX * speed, 0, f.moveY * speed};
  Vec3 position = s.position + velocity * f.frameTime;
  if (position.x > wall) {
    position.x = wall;
    velocity.x = 0;
  }
  return {position, velocity};
}

MovementState walk(const MovementState& s, const InputFrame& f) { return walkTo(s, f, 1e9f); }

InputFrame forward(float x = 1) { return InputFrame{0, 1 / 60.0f, x, 0, 0, 0, 0}; }

}  // namespace

TEST(Prediction, ThePlayerMovesAtOnceAndTheServersAnswerKeepsOnlyWhatItHasNotApplied) {
  PredictionBuffer buffer(walk, {});
  for (int i = 0; i < 6; ++i) EXPECT_EQ(buffer.predict(forward()).sequence, static_cast<std::uint32_t>(i + 1));
  EXPECT_NEAR(buffer.predicted().position.x, 0.5f, 1e-5f);

  InputMessage sent = buffer.latestInputs();
  ASSERT_EQ(sent.frames.size(), maxInputFrames);
  EXPECT_EQ(sent.frames.front().sequence, 3u);
  EXPECT_EQ(sent.frames.back().sequence, 6u);

  // The server applied four frames and agrees: nothing to correct.
  MovementState server;
  for (int i = 0; i < 4; ++i) server = walk(server, forward());
  buffer.reconcile(4, server);
  EXPECT_EQ(buffer.pendingCount(), 2u);
  EXPECT_NEAR(buffer.predicted().position.x, 0.5f, 1e-5f);
  EXPECT_EQ(buffer.drawnPosition(), buffer.predicted().position);
}

TEST(Prediction, ASmallErrorIsEasedOutAndALargeOneSnapped) {
  struct Case {
    const char* what;
    float serverOffset;
    bool eased;
  } cases[] = {{"1 cm off", 0.01f, true}, {"a wall 30 cm back", -0.3f, false}};
  for (const Case& c : cases) {
    PredictionBuffer buffer(walk, {});
    for (int i = 0; i < 5; ++i) buffer.predict(forward());
    Vec3 drawnBefore = buffer.drawnPosition();
    MovementState server;
    for (int i = 0; i < 3; ++i) server = walk(server, forward());
    server.position.x += c.serverOffset;
    buffer.reconcile(3, server);

    float corrected = server.position.x + 2 * speed / 60.0f;  // the server's, with the two frames replayed
    EXPECT_NEAR(buffer.predicted().position.x, corrected, 1e-5f) << c.what;
    EXPECT_NEAR(buffer.drawnPosition().x, c.eased ? drawnBefore.x : corrected, 1e-5f) << c.what;
    // Standing still, the drawn player settles on the prediction within a few frames.
    for (int i = 0; i < 6; ++i) buffer.predict(forward(0));
    EXPECT_EQ(buffer.drawnPosition(), buffer.predicted().position) << c.what;
  }
}

TEST(Prediction, BehindALaggingServerThePlayerEndsWhereTheServerHasIt) {
  // The server applies each frame six frames late and answers every third frame; a wall at x = 0.4
  // stops the player there, which the client learns only from the answers.
  const float wall = 0.4f;
  PredictionBuffer buffer(walk, {});
  std::deque<InputFrame> inFlight;
  MovementState server;
  std::uint32_t applied = 0;
  for (int frame = 0; frame < 120; ++frame) {
    inFlight.push_back(buffer.predict(forward(frame < 60 ? 1.0f : 0.0f)));
    if (inFlight.size() > 6) {
      server = walkTo(server, inFlight.front(), wall);
      applied = inFlight.front().sequence;
      inFlight.pop_front();
    }
    if (frame % 3 == 0) buffer.reconcile(applied, server);
  }
  EXPECT_NEAR(buffer.predicted().position.x, wall, 1e-5f);
  EXPECT_NEAR(buffer.drawnPosition().x, wall, 1e-3f);
}

TEST(Interpolation, OthersAreDrawnATenthOfASecondBackBetweenTheSnapshotsAroundThen) {
  auto viewAt = [](float x, float yaw) {
    EntityState s;
    setPose(s, {{x, 0, 0}, yaw, 0, 0});
    return ReplicaView{{7, s}};
  };
  InterpolationBuffer buffer;
  EXPECT_FALSE(buffer.pose(7)) << "nothing yet";
  buffer.add(1.00, viewAt(0, 350));
  buffer.add(1.05, viewAt(1, 10));
  buffer.add(1.10, viewAt(2, 30));  // lost: 1.15
  buffer.add(1.20, viewAt(4, 50));

  struct Case {
    double sinceFirst;
    float x, yaw;
  } cases[] = {
      {0.0, 0, 350},     // drawn time before the first snapshot: its pose
      {0.125, 0.5f, 0},  // half way from 350 to 10, the short way round
      {0.25, 3, 40},     // across the lost snapshot
      {0.5, 4, 50},      // past the newest: held, not guessed
  };
  double elapsed = 0;
  for (const Case& c : cases) {
    buffer.advance(c.sinceFirst - elapsed);
    elapsed = c.sinceFirst;
    auto pose = buffer.pose(7);
    ASSERT_TRUE(pose);
    EXPECT_NEAR(pose->position.x, c.x, 1e-4f) << "at " << c.sinceFirst;
    EXPECT_NEAR(mathf::repeat(pose->yaw, 360), c.yaw, 1e-3f) << "at " << c.sinceFirst;
  }
  EXPECT_FALSE(buffer.pose(8));

  buffer.add(9.0, viewAt(9, 0));  // the server's clock jumped: start again from it
  buffer.advance(InterpolationBuffer::delay);
  EXPECT_NEAR(buffer.pose(7)->position.x, 9, 1e-4f);
}
