#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

// What the offline advertising service shows: the full-screen stand-in for a rewarded video, with its
// countdown and a close button, and the banner strip. It follows the service in every scene.
class AdsScreen : public engine::Behaviour {
 public:
  static constexpr const char* templatePath = "UI/Ads/AdsScreen";
  static constexpr float bannerHeight = 56;
  static constexpr float bannerWidth = 160;

  engine::Ref<engine::Object> videoPanel;
  engine::Ref<engine::ui::Text> countdownText;
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::RectTransform> banner;
  static engine::Ref<AdsScreen> instance;

  template <class R>
  static void reflect(R& r) {
    r.field("videoPanel", &AdsScreen::videoPanel)
        .field("countdownText", &AdsScreen::countdownText)
        .field("closeButton", &AdsScreen::closeButton)
        .field("banner", &AdsScreen::banner);
  }

  // Makes the screen once per application, from its template.
  static void ensure();

  void awake() override;
  void update() override;
  void lateUpdate() override;

 private:
  void placeBanner(int position);
};
