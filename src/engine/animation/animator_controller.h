#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/asset.h"
#include "engine/core/enum_names.h"

namespace engine {

enum class ParameterType { Bool, Float, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  bool defaultBool = false;
  float defaultFloat = 0;

  template <class R>
  static void reflect(R& r) {
    r.field("name", &AnimatorParameter::name)
        .field("type", &AnimatorParameter::type)
        .field("defaultBool", &AnimatorParameter::defaultBool)
        .field("defaultFloat", &AnimatorParameter::defaultFloat);
  }
};

// If/IfNot test a bool or trigger; Greater/Less compare a float with the threshold.
struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;

  template <class R>
  static void reflect(R& r) {
    r.field("parameter", &AnimatorCondition::parameter)
        .field("mode", &AnimatorCondition::mode)
        .field("threshold", &AnimatorCondition::threshold);
  }
};

// Taken when every condition holds and, with hasExitTime, the state has played to exitTime
// (a fraction of its length). A transition with neither never fires.
struct AnimatorTransition {
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;

  template <class R>
  static void reflect(R& r) {
    r.field("to", &AnimatorTransition::to)
        .field("conditions", &AnimatorTransition::conditions)
        .field("hasExitTime", &AnimatorTransition::hasExitTime)
        .field("exitTime", &AnimatorTransition::exitTime);
  }
};

struct AnimatorState {
  std::string name;
  float length = 1;  // seconds at speed 1
  float speed = 1;
  bool loop = false;
  std::vector<AnimatorTransition> transitions;
  // What the state moves, if anything: played from its start, wrapped when the state loops.
  std::shared_ptr<AnimationClip> clip;

  template <class R>
  static void reflect(R& r) {
    r.field("name", &AnimatorState::name)
        .field("length", &AnimatorState::length)
        .field("speed", &AnimatorState::speed)
        .field("loop", &AnimatorState::loop)
        .field("transitions", &AnimatorState::transitions)
        .field("clip", &AnimatorState::clip);
  }
};

// An animation state machine as data: states with lengths and transitions, parameters, and
// transitions from any state (checked first).
class AnimatorController : public Asset {
 public:
  std::vector<AnimatorState> states;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorTransition> anyStateTransitions;
  std::string defaultState;  // empty: the first state

  template <class R>
  static void reflect(R& r) {
    r.field("states", &AnimatorController::states)
        .field("parameters", &AnimatorController::parameters)
        .field("anyStateTransitions", &AnimatorController::anyStateTransitions)
        .field("defaultState", &AnimatorController::defaultState);
  }

  const AnimatorState* state(const std::string& name) const;
  const AnimatorState* entryState() const;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::ParameterType> {
  static constexpr std::array<std::string_view, 3> names{"Bool", "Float", "Trigger"};
};
template <>
struct engine::EnumNames<engine::ConditionMode> {
  static constexpr std::array<std::string_view, 4> names{"If", "IfNot", "Greater", "Less"};
};
