/*
 * Looks states up by name with a linear search; the first of several equal names wins. Returned
 * pointers refer into `states` and become invalid when that vector reallocates.
 */
#include "engine/animation/animator_controller.h"

namespace engine {

const AnimatorState* AnimatorController::state(const std::string& name) const {
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimatorState* AnimatorController::entryState() const {
  if (const AnimatorState* s = state(defaultState)) return s;
  return states.empty() ? nullptr : &states.front();
}

}  // namespace engine
