#include "game/frontend/banner_ad.h"

#include "engine/ads/ads.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"

void BannerAd::awake() { currentScene = engine::Runtime::current().service<engine::SceneManager>().activeSceneName(); }

void BannerAd::start() {
  engine::Log::info("try showing banner");
  show();
  auto& scenes = engine::Runtime::current().service<engine::SceneManager>();
  auto subscription = std::make_shared<Event<const std::string&>::Id>();
  // Only the first scene load after the banner appeared is looked at.
  *subscription = scenes.sceneLoaded.add([&scenes, subscription, scene = currentScene](const std::string& loaded) {
    if (loaded != scene) engine::Runtime::current().service<engine::Advertising>().hideBanner();
    scenes.sceneLoaded.remove(*subscription);
  });
}

void BannerAd::show() {
  auto& ads = runtime().service<engine::Advertising>();
  // The service takes a banner only once it has started; a banner asked for sooner follows then.
  if (!ads.isBannerInitialized())
    ads.initialized.add(lifetime(), [this] {
      if (!runtime().service<engine::Advertising>().isBannerShown()) show();
    });
  ads.showBanner(static_cast<int>(position));
}
