/*
 * Simulates an ad provider with countdowns. Requests from the game only set flags and timers;
 * endFrame() advances them and raises the notifications. A video goes from loading to loaded to
 * showing, and startLoading() begins the next one after it ends or is closed.
 */
#include "engine/ads/ads.h"

#include "engine/core/time.h"

namespace engine {

void Advertising::initialize(const std::string& appKey, int kinds) {
  (void)appKey;  // an online provider identifies the game with it; the offline one has no one to tell
  kinds_ |= kinds;
  initializing_ = true;
}

void Advertising::startLoading() {
  if (videoLoaded_ || videoLoading_ || showing_) return;
  videoLoading_ = true;
  loadLeft_ = loadSeconds;
}

void Advertising::showRewardedVideo() {
  if (!videoLoaded_ || showing_) return;
  // The loaded video is used up here, so another must load before the next show.
  videoLoaded_ = false;
  showing_ = true;
  videoLeft_ = videoSeconds;
}

void Advertising::closeRewardedVideo() {
  if (!showing_) return;
  // Must be cleared first, because startLoading() refuses while a video is showing.
  showing_ = false;
  startLoading();
}

void Advertising::showBanner(int position) {
  if (!bannerReady_) return;
  bannerShown_ = true;
  bannerPosition_ = position;
}

void Advertising::hideBanner() { bannerShown_ = false; }

void Advertising::endFrame() {
  float dt = Time::unscaledDeltaTime();
  if (initializing_) {
    initializing_ = false;
    bannerReady_ = bannerReady_ || (kinds_ & Banner);
    if (kinds_ & RewardedVideo) startLoading();
    initialized.raise();
  }
  if (videoLoading_) {
    loadLeft_ -= dt;
    if (loadLeft_ <= 0) {
      videoLoading_ = false;
      // The flags change before the notification, so a handler can show the video at once.
      videoLoaded_ = true;
      rewardedVideoLoaded.raise();
    }
  }
  if (showing_) {
    videoLeft_ -= dt;
    if (videoLeft_ <= 0) {
      showing_ = false;
      rewardedVideoFinished.raise();
      startLoading();
    }
  }
}

}  // namespace engine
