/*
 * Kills the player of a freshly loaded world with 500 damage and checks what a press of a death
 * screen button leaves behind. The fixture does the killing, steps the game frame by frame and
 * raises the button's events directly, with no pointer involved. Results are read from the live
 * player, the world record and the save loaded back, because a revive has to leave them in
 * agreement.
 */
#include <gtest/gtest.h>

#include "engine/ads/ads.h"
#include "engine/scene/scene_manager.h"
#include "game/integration/game_scene_fixture.h"

// Death in the shipped game scene and its three ways out, as the death screen's buttons take them.

namespace {

using testing_support::GameScene;
using testing_support::LogCapture;

class Death : public GameScene {
 protected:
  void SetUp() override {
    enter("Doomed");
    ASSERT_TRUE(finishLoading());
  }
  // Hunger is set to 42 in both the record and the live player as a marker: a revive must keep 42,
  // while a fresh start after the menu shows 100. A failed ASSERT leaves only this helper, so the
  // calling test runs on.
  void die() {
    record().hunger = 42;
    player().hunger = 42;
    player().takeDamage(500, {});
    frame();
    ASSERT_TRUE(handler().deathScreen->activeSelf());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void click(const char* button) {
    auto* b = handler().deathScreen->find(button)->get<engine::ui::Button>();
    b->onPress.raise();
    b->onClick.raise();
  }
  static SpawnHandler& handler() { return *SpawnHandler::instance; }
  engine::Advertising& ads() { return runtime->service<engine::Advertising>(); }
};

TEST_F(Death, TheScreenFreesThePointerAndReviveWithoutAVideoSaysSo) {
  die();
  EXPECT_FALSE(player().object().activeSelf());
  EXPECT_EQ(engine::Runtime::current().service<engine::Input>().cursorLock, engine::CursorLockMode::None);
  // The scene's video went to another revive a moment ago; the next one is still loading.
  ads().showRewardedVideo();
  ads().closeRewardedVideo();
  ASSERT_FALSE(ads().isRewardedVideoLoaded());
  LogCapture log;
  click("Revive");
  EXPECT_TRUE(log.contains("Ad did not load"));
  EXPECT_TRUE(handler().internetError->activeSelf());
  EXPECT_TRUE(handler().deathScreen->activeSelf());
  // Half a second of further frames gives a wrongly granted revive time to show.
  frames(30);
  EXPECT_FALSE(player().object().activeSelf());
}

TEST_F(Death, ReviveAfterAWatchedVideoRestoresHalfHealthWhereThePlayerFell) {
  Vec3 fell = player().object().position();
  player().showCrosshair();  // a hit landed in the moment of death
  die();
  ads().initialize("0123456789abcdef0123456789abcdef0123456789abcdef", engine::Advertising::RewardedVideo);
  // Seconds become frames at 60 a second; the cast drops a fraction, and two spare frames make up
  // for it.
  frames(static_cast<int>(engine::Advertising::loadSeconds * 60) + 2);
  ASSERT_TRUE(ads().isRewardedVideoLoaded());
  click("Revive");
  EXPECT_TRUE(ads().isShowingRewardedVideo());
  frames(static_cast<int>(engine::Advertising::videoSeconds * 60) + 2);

  EXPECT_TRUE(player().object().activeSelf());
  EXPECT_EQ(player().health, 50);
  EXPECT_EQ(record().health, 50);
  EXPECT_FLOAT_EQ(player().healthBar->value(), 50);
  EXPECT_EQ(player().hunger, 42);
  EXPECT_LT(Vec3::distance(player().object().position(), fell), 0.1f);
  EXPECT_FALSE(handler().deathScreen->activeSelf());
  EXPECT_TRUE(handler().playerIsSpawned);
  EXPECT_EQ(engine::Runtime::current().service<engine::Input>().cursorLock, engine::CursorLockMode::Locked);
  EXPECT_FALSE(player().crosshair->enabled()) << "the hit marker stayed lit";
  auto saved = SerializationManager::Load("Doomed");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->health, 50);
}

TEST_F(Death, BackToTheMenuSavesTheDeadPlayerAndTheNextEntryStartsOver) {
  engine::Runtime::current().service<engine::SceneManager>().registerSceneFile(0, "MainMenu", "Scenes/MainMenu");
  die();
  click("Menu");
  frames(3);
  // handler() dereferences this pointer, so it must not be called again until the next enter() has
  // finished loading.
  EXPECT_FALSE(SpawnHandler::instance);
  auto saved = SerializationManager::Load("Doomed");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->health, 0);

  enter("Doomed");
  ASSERT_TRUE(finishLoading());
  EXPECT_TRUE(player().object().activeSelf());
  // The save read above holds health 0, so 100 here shows that a dead player's values are not
  // carried into the new entry.
  EXPECT_EQ(player().health, 100);
  EXPECT_EQ(player().hunger, 100);
  EXPECT_FALSE(handler().deathScreen->activeSelf());
}

}  // namespace
