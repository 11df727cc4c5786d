/*
 * Follows a rewarded video through initialising, loading, showing and finishing by stepping frames
 * and counting the events raised. A video pays out only if it runs to its end; closing it early
 * starts the next load without a reward.
 */
#include "engine/ads/ads.h"

#include "support/runtime_fixture.h"

namespace {

using engine::Advertising;

class AdsTest : public testing_support::RuntimeTest {
 protected:
  Advertising& ads() { return runtime->service<Advertising>(); }
  // Counts 60 frames to the second; the extra frame makes sure the time is passed despite
  // truncation.
  void seconds(float s) { frames(static_cast<int>(s * 60) + 1); }
};

TEST_F(AdsTest, InitialisesThenLoadsAVideoThatPaysOutOnlyWhenWatchedToTheEnd) {
  int initialised = 0, loaded = 0, finished = 0;
  ads().initialized.add([&] { ++initialised; });
  ads().rewardedVideoLoaded.add([&] { ++loaded; });
  ads().rewardedVideoFinished.add([&] { ++finished; });
  EXPECT_FALSE(ads().isBannerInitialized());
  ads().initialize("0123456789abcdef0123456789abcdef0123456789abcdef", Advertising::Banner | Advertising::RewardedVideo);
  frames(1);
  EXPECT_EQ(initialised, 1);
  EXPECT_TRUE(ads().isBannerInitialized());
  // Initialising takes one frame, but the video needs its full loading time as well.
  EXPECT_FALSE(ads().isRewardedVideoLoaded());
  seconds(Advertising::loadSeconds);
  ASSERT_TRUE(ads().isRewardedVideoLoaded());
  EXPECT_EQ(loaded, 1);

  ads().showRewardedVideo();
  seconds(Advertising::videoSeconds / 2);
  ads().closeRewardedVideo();  // closed early: no reward, the next video loads
  seconds(Advertising::loadSeconds);
  EXPECT_EQ(finished, 0);
  ASSERT_TRUE(ads().isRewardedVideoLoaded());

  ads().showRewardedVideo();
  // Showing uses up the loaded video, so another cannot be shown until the next load is done.
  EXPECT_FALSE(ads().isRewardedVideoLoaded());
  seconds(Advertising::videoSeconds);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(ads().isShowingRewardedVideo());
}

TEST_F(AdsTest, NothingShowsBeforeInitialisation) {
  ads().showRewardedVideo();
  ads().showBanner(2);
  frames(10);
  EXPECT_FALSE(ads().isShowingRewardedVideo());
  EXPECT_FALSE(ads().isBannerShown());
}

}  // namespace
