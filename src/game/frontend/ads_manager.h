#pragma once
#include <string>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"

// The build's advertising settings, read from data/Advertising.json.
class AdvertisingSettings : public engine::Asset {
 public:
  std::string androidAppId;

  template <class R>
  static void reflect(R& r) {
    r.field("androidAppId", &AdvertisingSettings::androidAppId);
  }
};

// Starts the advertising service when its scene starts and reports what the service tells.
class AdsManager : public engine::Behaviour {
 public:
  static constexpr const char* settingsPath = "Advertising";

  // The key that identifies the game to the advertising service: a build setting, read on first use.
  static const std::string& androidAppId();
  // 48 lowercase hexadecimal characters, as the service issues them.
  static bool isValidAppId(const std::string& key);

  void start() override;

  static void CheckSdkLoad();
  static void CheckVersion();
};
