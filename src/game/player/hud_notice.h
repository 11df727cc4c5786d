#pragma once
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// A short line on the HUD that shows for a moment and goes by itself: what was just picked up (with
// its icon), the name of the item just taken in hand.
class HudNotice : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> label;
  engine::Ref<engine::ui::Image> icon;  // optional
  float showSeconds = 2;
  float remaining = 0;

  template <class R>
  static void reflect(R& r) {
    r.field("label", &HudNotice::label).field("icon", &HudNotice::icon).field("showSeconds", &HudNotice::showSeconds);
  }

  void start() override;
  void update() override;
  void show(const std::string& message, std::shared_ptr<engine::ui::Sprite> sprite = nullptr);
  bool showing() const { return remaining > 0; }

 private:
  void setVisible(bool visible, bool withIcon);
};
