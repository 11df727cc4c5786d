/*
 * Packs an animator's current state and parameters into the bytes of an EntityState, and applies
 * such bytes to an animator. Both directions address states and parameters by position, so the two
 * controllers must list them in the same order. Without a controller, reading leaves zeros and
 * applying does nothing.
 */
#include "game/net/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"

namespace {

// Maps -1..1 onto 0..254: -1 gives 0, 0 gives 127 and 0.5 gives 191, rounded from 190.5. Values
// outside are clamped, and NaN or infinity counts as 0.
std::uint8_t floatByte(float x) {
  if (!std::isfinite(x)) x = 0;
  return static_cast<std::uint8_t>(std::lround((std::clamp(x, -1.0f, 1.0f) + 1) * 127));
}

float byteFloat(std::uint8_t b) { return static_cast<float>(b) / 127 - 1; }

}  // namespace

void readAnimation(const engine::Animator& animator, EntityState& state) {
  state.animationState = 0;
  state.animationParameters = {};
  const auto& controller = animator.controller();
  if (!controller) return;
  const auto& states = controller->states;
  // Positions are stored plus one, keeping 0 for no matching state; the limit of 254 keeps i + 1
  // within a byte.
  for (std::size_t i = 0; i < states.size() && i < 254; ++i)
    if (states[i].name == animator.currentState()) state.animationState = static_cast<std::uint8_t>(i + 1);
  const auto& parameters = controller->parameters;
  for (std::size_t i = 0; i < parameters.size() && i < animationParameterCount; ++i) {
    const engine::AnimatorParameter& p = parameters[i];
    state.animationParameters[i] = p.type == engine::ParameterType::Float ? floatByte(animator.getFloat(p.name))
                                                                          : static_cast<std::uint8_t>(animator.getBool(p.name));
  }
}

void applyAnimation(engine::Animator& animator, const EntityState& state) {
  const auto& controller = animator.controller();
  if (!controller) return;
  const auto& parameters = controller->parameters;
  for (std::size_t i = 0; i < parameters.size() && i < animationParameterCount; ++i) {
    const engine::AnimatorParameter& p = parameters[i];
    std::uint8_t value = state.animationParameters[i];
    if (p.type == engine::ParameterType::Float) animator.setFloat(p.name, byteFloat(value));
    else if (p.type == engine::ParameterType::Bool) animator.setBool(p.name, value != 0);
    else if (value) animator.setTrigger(p.name);
  }
  std::size_t index = state.animationState;
  if (index == 0 || index > controller->states.size()) return;
  const std::string& name = controller->states[index - 1].name;
  // Repeated updates with the same state do not call play again.
  if (!animator.isInState(name)) animator.play(name);
}
