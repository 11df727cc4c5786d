#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/animation/animator_controller.h"
#include "engine/core/behaviour.h"

namespace engine {

// Runs an animation controller on its object: the current state plays for its length
// (scaled by its speed and `speed`), transitions are checked every frame, and parameters are
// set by game code. A disabled animator holds still. Swapping the controller starts over in
// the new one's entry state with its parameter defaults. Unknown states and parameters are
// logged as warnings and change nothing.
class Animator : public Behaviour {
 public:
  float speed = 1;

  template <class R>
  static void reflect(R& r) {
    r.field("controller", &Animator::controller_).field("speed", &Animator::speed);
  }

  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
  void setController(std::shared_ptr<AnimatorController> controller);

  // Enters a state at a fraction of its length (0: its start, so playing the current state restarts it).
  void play(const std::string& state, float normalizedTime = 0);
  const std::string& currentState() const { return current_; }
  bool isInState(const std::string& state) const { return current_ == state; }
  // Fraction of the current state played: past 1 once a state that does not loop has finished.
  float normalizedTime() const { return time_; }

  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  void setFloat(const std::string& name, float value);
  float getFloat(const std::string& name) const;
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);

  void awake() override;
  void update() override;
  // Advances by `seconds`, as a frame does.
  void step(float seconds);

 private:
  struct Value {
    ParameterType type;
    bool flag = false;
    float number = 0;
  };
  Value* parameter(const std::string& name, const char* what);
  const Value* parameter(const std::string& name) const;
  bool holds(const AnimatorTransition& t) const;
  bool tryTransitions(const std::vector<AnimatorTransition>& list);
  void enter(const AnimatorState& state, float normalizedTime);
  void reset();

  std::shared_ptr<AnimatorController> controller_;
  std::unordered_map<std::string, Value> values_;
  std::string current_;
  float time_ = 0;
  bool initialised_ = false;
};

}  // namespace engine
