#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/stat_bar.h"
#include "engine/ui/text.h"

// The bar and label of the loading screen, following the world's restoration.
class LoadingScreen : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::StatBar> progressBar;
  engine::Ref<engine::ui::Text> progressText;

  template <class R>
  static void reflect(R& r) {
    r.field("progressBar", &LoadingScreen::progressBar).field("progressText", &LoadingScreen::progressText);
  }

  void update() override;
};
