/*
 * Mirrors the advertising service on screen: update() reads whether a video or banner shows and
 * sets the panels to match, keeping no copy of that state. The close button and Escape go the
 * other way and ask the service to close the video; the panel follows at a later update().
 * ensure() makes the screen, and awake() publishes it in instance.
 */
#include "game/frontend/ads_screen.h"

#include <cmath>
#include <string>

#include "engine/ads/ads.h"
#include "engine/assets/catalogue.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/frontend/banner_ad.h"

engine::Ref<AdsScreen> AdsScreen::instance;

void AdsScreen::ensure() {
  // Set by awake(), not here. If the template fails to load it stays empty, so the next call tries
  // again.
  if (instance) return;
  engine::Runtime& rt = engine::Runtime::current();
  try {
    engine::Object* made = rt.instantiate(engine::AssetCatalogue::get().templateAt(templatePath));
    rt.keepAcrossLoads(made);
  } catch (const std::exception& e) {
    engine::Log::error(std::string("The advert screen cannot be made: ") + e.what());
  }
}

void AdsScreen::awake() {
  instance = this;
  if (closeButton)
    closeButton->onClick.add(lifetime(), [this] { runtime().service<engine::Advertising>().closeRewardedVideo(); });
}

void AdsScreen::lateUpdate() {
  // Escape closes the video as its close button does: no reward. After the frame's updates, so the menus
  // below, which wait while a video shows, do not take the same press as a way back.
  auto& ads = runtime().service<engine::Advertising>();
  if (ads.isShowingRewardedVideo() && runtime().service<engine::Input>().getKeyDown(engine::Key::Escape))
    ads.closeRewardedVideo();
}

void AdsScreen::update() {
  const auto& ads = runtime().service<engine::Advertising>();
  bool showing = ads.isShowingRewardedVideo();
  if (videoPanel && videoPanel->activeSelf() != showing) videoPanel->setActive(showing);
  if (showing && countdownText) {
    // Rounded up: 4.2 seconds left shows 5, and 0 appears only when no time is left.
    int seconds = static_cast<int>(std::ceil(ads.rewardedVideoSecondsLeft()));
    countdownText->text = std::to_string(seconds);
  }
  if (banner) {
    bool shown = ads.isBannerShown();
    if (banner->object().activeSelf() != shown) banner->object().setActive(shown);
    if (shown) placeBanner(ads.bannerPosition());
  }
}

// Each strip stretches along its edge and has its pivot there. A size of 0 on the stretched axis
// adds nothing to the span between the anchors, so a top banner is as wide as its parent and 56
// high.
void AdsScreen::placeBanner(int position) {
  struct Placement {
    Vec2 anchorMin, anchorMax, pivot, size;
  };
  Placement p{{0, 0}, {1, 0}, {0.5f, 0}, {0, bannerHeight}};  // bottom, and for a position the service does not know
  // The values are those of BannerAd's enum: 4 picks top, 8 left and 16 right.
  switch (static_cast<BannerAd::BannerPosition>(position)) {
    case BannerAd::BannerPosition::top: p = {{0, 1}, {1, 1}, {0.5f, 1}, {0, bannerHeight}}; break;
    case BannerAd::BannerPosition::left: p = {{0, 0}, {0, 1}, {0, 0.5f}, {bannerWidth, 0}}; break;
    case BannerAd::BannerPosition::right: p = {{1, 0}, {1, 1}, {1, 0.5f}, {bannerWidth, 0}}; break;
    case BannerAd::BannerPosition::bottom: break;
  }
  engine::ui::RectTransform& b = *banner;
  b.setAnchors(p.anchorMin, p.anchorMax);
  b.pivot = p.pivot;
  b.sizeDelta = p.size;
  b.anchoredPosition = {0, 0};
}
