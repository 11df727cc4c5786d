/*
 * Follows adverts from the front end's scenes through the advertising service to the screen that
 * draws them. Opening a scene triggers the banner, rewarded videos load some frames later, and the
 * tests compare the service's state with what the shared AdsScreen object shows. Waiting on a
 * loaded video comes before showing one, and again after each close. The last test checks the key
 * format alone, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "frontend_fixture.h"
#include "game/frontend/ads_manager.h"
#include "game/frontend/ads_screen.h"
#include "game/frontend/banner_ad.h"

namespace {

using testing_support::FrontEnd;
using testing_support::LogCapture;

class Adverts : public FrontEnd {};

TEST_F(Adverts, TheMenuStartsTheServiceAndShowsItsBanner) {
  // Capture starts before the menu opens, since the start-up messages are logged while it loads.
  LogCapture log;
  open("MainMenu");
  EXPECT_TRUE(log.contains("Trying to initialize the advertising SDK"));
  EXPECT_TRUE(log.contains("Advertising SDK initialized successfully"));
  EXPECT_TRUE(log.contains("try showing banner"));
  EXPECT_TRUE(ads().isBannerShown());
  EXPECT_EQ(ads().bannerPosition(), 2);
  frames(1);
  EXPECT_TRUE(shown("AdsScreen/Banner"));
  EXPECT_TRUE(framesUntil([&] { return log.contains("Loaded rewarded video"); }));
  EXPECT_EQ(get<BannerAd>("MainMenu").currentScene, "MainMenu");
  EXPECT_TRUE(AdsManager::isValidAppId(AdsManager::androidAppId())) << "the build's key";
}

TEST_F(Adverts, ReloadingTheBannersSceneKeepsItAndEndsTheWatch) {
  open("MainMenu");
  // Counts the scene-loaded handlers with one banner watching. A banner that failed to unsubscribe
  // on reload would leave the count one higher.
  auto listeners = engine::Runtime::current().service<engine::SceneManager>().sceneLoaded.size();
  open("MainMenu");
  EXPECT_TRUE(ads().isBannerShown());
  // The first banner stopped watching; the new one watches in its place.
  EXPECT_EQ(engine::Runtime::current().service<engine::SceneManager>().sceneLoaded.size(), listeners);
  open("Options");
  EXPECT_FALSE(ads().isBannerShown());
  frames(1);
  EXPECT_FALSE(shown("AdsScreen/Banner"));
}

TEST_F(Adverts, TheVideoScreenCountsDownAndClosingItPaysNothing) {
  open("Play");
  ASSERT_TRUE(framesUntil([&] { return ads().isRewardedVideoLoaded(); }));
  int finished = 0;
  ads().rewardedVideoFinished.add([&] { ++finished; });
  ads().showRewardedVideo();
  frames(2);
  ASSERT_TRUE(shown("AdsScreen/Video"));
  EXPECT_EQ(get<engine::ui::Text>("AdsScreen/Video/Countdown").text, "5");
  // The countdown falls from 5 to 3 over these frames, about sixty frames to a count.
  frames(120);
  EXPECT_EQ(get<engine::ui::Text>("AdsScreen/Video/Countdown").text, "3");
  click("AdsScreen/Video/Close");
  frames(1);
  EXPECT_FALSE(shown("AdsScreen/Video"));
  ASSERT_TRUE(framesUntil([&] { return ads().isRewardedVideoLoaded(); }));
  ads().showRewardedVideo();
  frames(2);
  press(engine::Key::Escape);  // closes it too
  EXPECT_FALSE(ads().isShowingRewardedVideo());
  // At sixty frames a count, a video of five would end within about 300 frames, so 400 is long
  // enough for a closed video that was still running to report itself finished.
  frames(400);
  EXPECT_EQ(finished, 0);
}

TEST_F(Adverts, TheBannerStripSitsWhereTheServiceShowsIt) {
  open("MainMenu");
  struct Case {
    BannerAd::BannerPosition position;
    // Y runs upwards, so the bottom edge is 0 and the top is 1. The strip's centre lies a little
    // inside its edge, which the tolerance of 0.1 allows for: 128 pixels across or 72 down.
    Vec2 centre;  // in screen fractions
  } cases[] = {{BannerAd::BannerPosition::bottom, {0.5f, 0}}, {BannerAd::BannerPosition::top, {0.5f, 1}},
               {BannerAd::BannerPosition::left, {0, 0.5f}}, {BannerAd::BannerPosition::right, {1, 0.5f}}};
  for (const Case& c : cases) {
    ads().showBanner(static_cast<int>(c.position));
    frames(1);
    // Lays the UI out again so that the corners read below belong to the position just asked for.
    runtime->service<engine::ui::UiSystem>().layout();
    Vec2 centre = engine::ui::bounds(find("AdsScreen/Banner").get<engine::ui::RectTransform>()->screenCorners()).center();
    EXPECT_NEAR(centre.x / 1280, c.centre.x, 0.1f) << static_cast<int>(c.position);
    EXPECT_NEAR(centre.y / 720, c.centre.y, 0.1f) << static_cast<int>(c.position);
  }
}

TEST_F(Adverts, OneScreenServesEveryScene) {
  open("MainMenu");
  open("Play");
  open("Game");
  EXPECT_TRUE(AdsScreen::instance) << "a revive in the game shows its video too";
  open("MainMenu");
  int screens = 0;
  // The comparison adds 1 for each root object of that name, so a second screen made on returning
  // to the menu would show up as 2.
  for (engine::Object* root : runtime->roots()) screens += root->name() == "AdsScreen";
  EXPECT_EQ(screens, 1);
}

// Lengths 47 and 49 sit on either side of the limit. The last two full-length keys differ from the
// valid one only within their first sixteen characters: capitals in one, a single "g" in the
// other.
TEST(AdvertisingKey, OnlyFortyEightLowercaseHexCharactersPass) {
  EXPECT_TRUE(AdsManager::isValidAppId(std::string(48, 'a')));
  EXPECT_TRUE(AdsManager::isValidAppId("0123456789abcdef0123456789abcdef0123456789abcdef"));
  EXPECT_FALSE(AdsManager::isValidAppId(std::string(47, 'a')));
  EXPECT_FALSE(AdsManager::isValidAppId(std::string(49, 'a')));
  EXPECT_FALSE(AdsManager::isValidAppId("0123456789ABCDEF0123456789abcdef0123456789abcdef"));
  EXPECT_FALSE(AdsManager::isValidAppId("0123456789abcdeg0123456789abcdef0123456789abcdef"));
  EXPECT_FALSE(AdsManager::isValidAppId(""));
}

}  // namespace
