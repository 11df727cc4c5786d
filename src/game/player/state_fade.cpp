#include "game/player/state_fade.h"

#include <algorithm>

void StateFade::update() {
  auto* graphic = get<engine::ui::Graphic>();
  if (!graphic) return;
  const engine::Animator* source = animator ? animator.get() : get<engine::Animator>();
  float left = source && source->isInState(state) ? 1 - std::min(source->normalizedTime(), 1.0f) : 0;
  graphic->color.a = peakAlpha * left;
  graphic->setEnabled(left > 0);
}
