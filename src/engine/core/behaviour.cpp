/*
 * Forwards changes of the enabled flag and routine calls to the runtime that drives the behaviour.
 */
#include "engine/core/behaviour.h"

#include "engine/core/runtime.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Templates never run and destroyed behaviours get no more activation, so for them only the flag
  // changes.
  if (object_->isTemplate() || destroyed()) return;
  if (enabled) runtime().activate(*this);
  else runtime().deactivate(*this);
}

RoutineId Behaviour::startRoutine(Routine routine) { return runtime().startRoutine(*this, std::move(routine)); }

void Behaviour::stopRoutine(RoutineId id) { runtime().stopRoutine(id); }

void Behaviour::stopAllRoutines() { runtime().stopRoutinesOf(*this); }

}  // namespace engine
