#include "game/player/edge_flash.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/render/render_system.h"

void EdgeFlash::update() {
  const engine::Animator* source = animator ? animator.get() : get<engine::Animator>();
  float left = source && source->isInState(state) ? 1 - std::min(source->normalizedTime(), 1.0f) : 0;
  engine::RenderSettings& settings = runtime().service<engine::RenderSystem>().settings;
  settings.edgeFlash = {color.r, color.g, color.b, color.a * peakAlpha * left};
  settings.edgeFlashWidth = width;
}

// a flash showing when the player goes (death, a scene change) would stay on the screen
void EdgeFlash::onDisable() { runtime().service<engine::RenderSystem>().settings.edgeFlash = Color::clear(); }
