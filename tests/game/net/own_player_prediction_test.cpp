// A client's prediction of its own player through the shipped movement code, against a server that moves
// the same player by the same frames through the frame's own dispatch, as the co-op server does.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/integration/game_scene_fixture.h"
#include "game/net/prediction.h"
#include "game/player/player_movement_handler.h"
#include "support/blocks.h"

namespace {

using testing_support::block;
using testing_support::GameScene;

constexpr Vec3 platform{500, 100, 500};
constexpr int walking = 120, standing = 40;

class OwnPlayerPrediction : public GameScene {
 protected:
  void SetUp() override {
    enter("Predicted");
    ASSERT_TRUE(finishLoading());
    block(*runtime, "Platform", platform + Vec3{0, -0.5f, 0}, {60, 1, 60}, "Ground");
    body().setPosition(platform + Vec3{0, 0.02f, -10});
    movement().setHorizontalVelocity({});
    for (int i = 0; i < 20; ++i) frame();  // settles on the platform
    for (int i = 0; i < walking + standing; ++i)
      script.push_back(InputFrame{0, 1 / 60.0f, 0, i < walking ? 1.0f : 0.0f, 0, 0, 0});
  }
  static engine::Object& body() { return player().object(); }
  static playerMovementHandler& movement() { return *player().movementHandler; }
  static MovementState state() { return {body().position(), {0, movement().horizontalVelocity().y, 0}}; }

  std::vector<InputFrame> script;  // two seconds forward, then standing
};

}  // namespace

TEST_F(OwnPlayerPrediction, AfterTheServersCorrectionThePredictionEndsWhereTheServerHasThePlayer) {
  const MovementState start = state();
  // The server: a wall across the way that the client does not know of.
  engine::Object* wall = block(*runtime, "Wall", platform + Vec3{0, 1, -4}, {20, 2, 0.5f}, "Ground");
  std::vector<MovementState> server;
  for (std::size_t i = 0; i < script.size(); ++i) {
    InputFrame f = script[i];
    f.sequence = static_cast<std::uint32_t>(i + 1);
    player().input.receive(f);
    frame();
    server.push_back(state());
  }
  ASSERT_LT(server.back().position.z, platform.z - 4) << "the wall stopped the server's player";
  engine::destroy(wall);

  // The client: the same frames predicted at once, the server's answers six frames late, every third frame.
  body().setPosition(start.position);
  movement().predicted = true;
  PredictionBuffer prediction([](const MovementState& from, const InputFrame& f) { return movement().predictFrame(from, f); },
                              start);
  float beforeTheWall = 0, largest = 0;
  for (std::size_t i = 0; i < script.size(); ++i) {
    prediction.predict(script[i]);
    frame();
    if (i < 6 || i % 3 != 0) continue;
    Vec3 before = prediction.predicted().position;
    prediction.reconcile(static_cast<std::uint32_t>(i - 5), server[i - 6]);
    float error = Vec3::distance(prediction.predicted().position, before);
    (i < 60 ? beforeTheWall : largest) = std::max(i < 60 ? beforeTheWall : largest, error);
  }
  EXPECT_LT(beforeTheWall, 0.005f) << "where both walk alike, the prediction is the server's movement";
  EXPECT_GT(largest, PredictionBuffer::easedBelow) << "the wall was a correction, snapped";
  EXPECT_LT(Vec3::distance(prediction.predicted().position, server.back().position), 0.02f);
  EXPECT_LT(Vec3::distance(body().position(), server.back().position), 0.02f) << "the capsule is the prediction";
}
