#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

// The line under a recipe's title that says in words, with a tick or a cross, whether it can be crafted,
// so the ingredient counts' green and red are not the only sign. The crafting screen sets it whenever it
// recolours the counts.
class craftableMark : public engine::Behaviour {
 public:
  static constexpr const char* ready = "\u2713 Ready: press to craft from:";
  static constexpr const char* missing = "\u2717 Missing ingredients:";

  engine::Ref<engine::ui::Text> label;

  template <class R>
  static void reflect(R& r) {
    r.field("label", &craftableMark::label);
  }

  void show(bool craftable);
};
