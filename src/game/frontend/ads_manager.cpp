/*
 * Starts the advertising service with the key from the settings asset and logs what the service
 * reports. start() makes the advert screen, listens for the service's start, checks the key and
 * only then initialises the service. Two console commands, which need no AdsManager object, log
 * the banner state and the application version.
 */
#include "game/frontend/ads_manager.h"

#include <algorithm>

#include "engine/ads/ads.h"
#include "engine/app/application.h"
#include "engine/assets/catalogue.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/console/console_command.h"
#include "game/frontend/ads_screen.h"

const std::string& AdsManager::androidAppId() {
  // Runs once, on the first call; a failed read is kept too, so later calls neither retry nor log
  // again.
  static const std::string key = [] {
    try {
      return engine::AssetCatalogue::get().load<AdvertisingSettings>(settingsPath)->androidAppId;
    } catch (const std::exception& e) {
      engine::Log::error(std::string("The advertising settings cannot be read: ") + e.what());
      return std::string();
    }
  }();
  return key;
}

bool AdsManager::isValidAppId(const std::string& key) {
  // The character check alone would accept any length, so the length is tested as well; capital A
  // to F are turned down.
  return key.size() == 48 &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void AdsManager::start() {
  AdsScreen::ensure();
  auto& ads = runtime().service<engine::Advertising>();
  engine::Log::info("Trying to initialize the advertising SDK");
  // Added before initialize(), so a start reported during that call is still logged.
  ads.initialized.add(lifetime(), [] { engine::Log::info("<color=green>Advertising SDK initialized successfully</color>"); });
  const std::string& key = androidAppId();
  if (!isValidAppId(key)) {
    engine::Log::error("The advertising key in data/" + std::string(settingsPath) +
                       ".json is not 48 lowercase hexadecimal characters; adverts stay off");
    return;
  }
  ads.initialize(key, engine::Advertising::Banner | engine::Advertising::RewardedVideo);
  ads.rewardedVideoLoaded.add(lifetime(), [] { engine::Log::info("Loaded rewarded video"); });
  ads.rewardedVideoFailedToLoad.add(lifetime(), [](const std::string& description) {
    engine::Log::error("FAILED TO LOAD REWARDED VID " + description);
  });
}

void AdsManager::CheckSdkLoad() {
  // A static command has no object to ask for its runtime, so it takes the current one.
  bool ready = engine::Runtime::current().service<engine::Advertising>().isBannerInitialized();
  engine::Log::info(std::string("Banner initialized: ") + (ready ? "True" : "False"));
}
CONSOLE_COMMAND("check-sdk", AdsManager::CheckSdkLoad);

void AdsManager::CheckVersion() { engine::Log::info(engine::Application::version()); }
CONSOLE_COMMAND("version", AdsManager::CheckVersion);
