#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

// A line on the main menu after a crash: that the last run crashed and where its report is, so the player
// can send it on. Shown in the run after the crash only.
class CrashNotice : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> label;

  template <class R>
  static void reflect(R& r) {
    r.field("label", &CrashNotice::label);
  }

  void start() override;
};
