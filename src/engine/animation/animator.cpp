/*
 * Advances a state machine and writes the resulting pose onto child transforms. Each step moves
 * the clock on, takes the transitions that hold and then applies the clip of whichever state is
 * current by then. The clock, time_, counts in state lengths and becomes seconds only for sampling
 * a clip. States are entered through enter(), which starts a blend from the pose shown, and the
 * tracks outlive changes of state and controller so that there is a pose to blend from.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void Animator::awake() {
  // Game code may have set a controller, state or parameter before this; a second reset would
  // discard it.
  if (!initialised_) reset();
}

void Animator::setController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  reset();
}

// The tracks are kept on purpose: their rest poses were read before a clip moved the children and
// could not be read again now.
void Animator::reset() {
  initialised_ = true;
  values_.clear();
  current_.clear();
  time_ = 0;
  if (!controller_) return;
  // A name listed twice keeps one entry, with the type and defaults of the later one.
  for (const AnimatorParameter& p : controller_->parameters)
    if (Value* v = find(p.name)) *v = {p.type, p.defaultBool, p.defaultFloat};
    else values_.emplace_back(p.name, Value{p.type, p.defaultBool, p.defaultFloat});
  if (const AnimatorState* s = controller_->entryState()) enter(*s, 0);
}

void Animator::enter(const AnimatorState& state, float normalizedTime) {
  current_ = state.name;
  time_ = normalizedTime;
  // The offsets shown now may themselves be halfway through a blend; starting from them avoids a
  // jump.
  for (auto& [path, t] : tracks_) {
    t.fromPosition = t.position;
    t.fromEuler = t.euler;
  }
  blendLeft_ = blendSeconds;
}

Animator::Track* Animator::track(const std::string& path) {
  auto it = tracks_.find(path);
  if (it != tracks_.end()) return it->second.target ? &it->second : nullptr;
  Object* target = path.empty() ? &object() : object().find(path);
  if (!target) Log::warning("Animator on " + object().name() + ": a clip moves \"" + path + "\", which is not below it");
  // A path that finds nothing is stored too, with a null target, so its warning is logged once and
  // not every frame.
  Track& t = tracks_[path];
  t.target = target;
  if (target) {
    t.restPosition = target->localPosition();
    t.restRotation = target->localRotation();
  }
  return target ? &t : nullptr;
}

void Animator::applyClip(float seconds) {
  const AnimatorState* s = controller_->state(current_);
  const AnimationClip* clip = s ? s->clip.get() : nullptr;
  // A state without a clip still has work to do once tracks exist, as they must blend back to
  // rest.
  if (!clip && tracks_.empty()) return;
  blendLeft_ = std::max(0.0f, blendLeft_ - seconds);
  // The weight of the new pose: with 0.05 of 0.15 seconds left it is about 0.67. A blend time of 0
  // shows the new pose at once.
  float w = blendSeconds > 0 ? 1 - blendLeft_ / blendSeconds : 1;
  float at = time_ * (s && s->length > 0 ? s->length : 0);
  for (auto& [path, t] : tracks_) t.position = t.euler = Vec3{};  // what this state leaves alone rests
  if (clip) {
    float length = clip->length();
    // The clip may be shorter than its state: 2.5 seconds into a looping state, a clip of 1 second
    // is sampled at 0.5.
    if (s->loop && length > 0) at = std::fmod(at, length);
    for (const TransformCurve& c : clip->curves)
      if (Track* t = track(c.path)) {
        t->position = AnimationClip::sample(c.position, at);
        t->euler = AnimationClip::sample(c.rotation, at);
      }
  }
  for (auto& [path, t] : tracks_) {
    if (!t.target) continue;
    // The mixed offset is stored back, since enter() takes it as the start of the next blend.
    t.position = Vec3::lerpUnclamped(t.fromPosition, t.position, w);
    t.euler = Vec3::lerpUnclamped(t.fromEuler, t.euler, w);
    // Offsets go onto the rest pose and not the current one, or they would pile up frame after
    // frame.
    t.target->setLocalPosition(t.restPosition + t.position);
    t.target->setLocalRotation(t.restRotation * Quat::euler(t.euler));
  }
}

void Animator::play(const std::string& state, float normalizedTime) {
  if (!initialised_) reset();
  const AnimatorState* s = controller_ ? controller_->state(state) : nullptr;
  if (!s) {
    Log::warning("Animator on " + object().name() + ": no state \"" + state + "\"");
    return;
  }
  enter(*s, normalizedTime);
}

Animator::Value* Animator::parameter(const std::string& name, const char* what) {
  // Loads the defaults first, so that a value set before awake() is not overwritten by them later.
  if (!initialised_) reset();
  Value* v = find(name);
  if (!v) Log::warning("Animator on " + object().name() + ": no " + what + " parameter \"" + name + "\"");
  return v;
}

Animator::Value* Animator::find(const std::string& name) {
  for (auto& [key, value] : values_)
    if (key == name) return &value;
  return nullptr;
}

const Animator::Value* Animator::parameter(const std::string& name) const {
  // Unlike the overload for setters, this neither loads defaults nor warns; the cast only lets
  // both share find().
  return const_cast<Animator*>(this)->find(name);
}

void Animator::setBool(const std::string& name, bool value) {
  if (Value* v = parameter(name, "bool")) v->flag = value;
}
bool Animator::getBool(const std::string& name) const {
  const Value* v = parameter(name);
  return v && v->flag;
}
void Animator::setFloat(const std::string& name, float value) {
  if (Value* v = parameter(name, "float")) v->number = value;
}
float Animator::getFloat(const std::string& name) const {
  const Value* v = parameter(name);
  return v ? v->number : 0;
}
void Animator::setTrigger(const std::string& name) {
  if (Value* v = parameter(name, "trigger")) v->flag = true;
}
void Animator::resetTrigger(const std::string& name) {
  if (Value* v = parameter(name, "trigger")) v->flag = false;
}

bool Animator::holds(const AnimatorTransition& t) const {
  if (t.conditions.empty() && !t.hasExitTime) return false;
  if (t.hasExitTime && time_ < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const Value* v = parameter(c.parameter);
    // An unknown parameter blocks the transition in every mode, IfNot included.
    if (!v) return false;
    switch (c.mode) {
      case ConditionMode::If: if (!v->flag) return false; break;
      case ConditionMode::IfNot: if (v->flag) return false; break;
      case ConditionMode::Greater: if (!(v->number > c.threshold)) return false; break;
      case ConditionMode::Less: if (!(v->number < c.threshold)) return false; break;
    }
  }
  return true;
}

bool Animator::tryTransitions(const std::vector<AnimatorTransition>& list) {
  for (const AnimatorTransition& t : list) {
    // Skipping the current state keeps an any-state transition whose condition stays true from
    // restarting its target every frame.
    if (t.to == current_ || !holds(t)) continue;
    const AnimatorState* to = controller_->state(t.to);
    // A missing target is passed over before any trigger is used up, and later transitions still
    // get their turn.
    if (!to) continue;
    // A trigger is used up by the transition it fires.
    for (const AnimatorCondition& c : t.conditions)
      if (Value* v = find(c.parameter); v && v->type == ParameterType::Trigger) v->flag = false;
    enter(*to, 0);
    return true;
  }
  return false;
}

void Animator::update() { step(Time::deltaTime()); }

void Animator::step(float seconds) {
  if (!controller_) return;
  const AnimatorState* s = controller_->state(current_);
  if (!s) return;
  // Keeps the division below from meeting a length of zero.
  float length = s->length > 0 ? s->length : 1e-3f;
  time_ += seconds * s->speed * speed / length;
  // Transitions are tried before the clock wraps, or an exit time of 1 could never be met in a
  // looping state. If none fires, whole rounds are dropped: 2.25 becomes 0.25.
  if (s->loop && time_ >= 1 && !tryTransitions(s->transitions)) time_ -= static_cast<float>(static_cast<int>(time_));
  if (!tryTransitions(controller_->anyStateTransitions)) tryTransitions(s->transitions);
  // Looks the state up again by name, so one entered in this step starts its blend in the same
  // frame.
  applyClip(seconds);
}

}  // namespace engine
