#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/stat_bar.h"
#include "engine/ui/text.h"

// The number a stat bar stands for, written on the bar so it reads at a glance.
class BarReadout : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::StatBar> bar;
  engine::Ref<engine::ui::Text> text;

  template <class R>
  static void reflect(R& r) {
    r.field("bar", &BarReadout::bar).field("text", &BarReadout::text);
  }

  void lateUpdate() override;
};
