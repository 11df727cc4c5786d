/*
 * Stores the authored alphas once in awake() and computes each frame's alpha from them, so the
 * fade does not compound.
 */
#include "game/player/state_fade.h"

#include <algorithm>

void StateFade::awake() {
  auto keep = [this](engine::Object& o) {
    if (auto* g = o.get<engine::ui::Graphic>()) graphics_.emplace_back(g, g->color.a);
  };
  keep(object());
  for (engine::Object* child : object().children()) keep(*child);
}

void StateFade::update() {
  const engine::Animator* source = animator ? animator.get() : get<engine::Animator>();
  // Capped at 1 so a state held past its end gives 0, not a negative alpha. At time 0.25, left is
  // 0.75; authored alpha 0.8 and peakAlpha 0.6 then give 0.36.
  float left = source && source->isInState(state) ? 1 - std::min(source->normalizedTime(), 1.0f) : 0;
  for (auto& [graphic, alpha] : graphics_) {
    if (!graphic) continue;
    graphic->color.a = peakAlpha * alpha * left;
    graphic->setEnabled(left > 0);
  }
}
