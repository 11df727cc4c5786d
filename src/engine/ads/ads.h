#pragma once
#include <string>

#include "common/event.h"
#include "engine/core/system.h"

namespace engine {

// The advertising service: banner and rewarded-video ads behind the operations and notifications the
// game uses. This build carries an offline provider: nothing leaves the machine, a rewarded "video" is
// a local screen that counts down and then counts as watched, and a banner is a strip the UI may draw.
// Notifications are raised on the game thread, during the frame's end step.
class Advertising : public System {
 public:
  enum Kind : int { Banner = 1, RewardedVideo = 2 };

  // How long the offline provider takes to have a video ready, and how long a video runs.
  static constexpr float loadSeconds = 1.0f;
  static constexpr float videoSeconds = 5.0f;

  Event<> initialized;
  Event<> rewardedVideoLoaded;
  Event<const std::string&> rewardedVideoFailedToLoad;
  Event<> rewardedVideoFinished;

  // Initialises the given kinds (a sum of Kind) with the application key; `initialized` follows.
  void initialize(const std::string& appKey, int kinds);
  bool isBannerInitialized() const { return bannerReady_; }
  bool isRewardedVideoLoaded() const { return videoLoaded_; }
  // Starts the loaded video; without one, nothing happens.
  void showRewardedVideo();
  // The player closed the video before its end: no reward.
  void closeRewardedVideo();
  bool isShowingRewardedVideo() const { return showing_; }
  float rewardedVideoSecondsLeft() const { return showing_ ? videoLeft_ : 0; }

  void showBanner(int position);
  void hideBanner();
  bool isBannerShown() const { return bannerShown_; }
  int bannerPosition() const { return bannerPosition_; }

  void endFrame() override;

 private:
  void startLoading();

  bool initializing_ = false;
  int kinds_ = 0;
  bool bannerReady_ = false;
  bool videoLoading_ = false;
  bool videoLoaded_ = false;
  float loadLeft_ = 0;
  bool showing_ = false;
  float videoLeft_ = 0;
  bool bannerShown_ = false;
  int bannerPosition_ = 0;
};

}  // namespace engine
