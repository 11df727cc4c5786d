#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/quat.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {

// Runs an animation controller on its object: the current state plays for its length
// (scaled by its speed and `speed`), transitions are checked every frame, and parameters are
// set by game code. A disabled animator holds still. Swapping the controller starts over in
// the new one's entry state with its parameter defaults. Unknown states and parameters are
// logged as warnings and change nothing.
// A state's clip moves named child transforms away from their rest pose; on every change of
// state the pose blends from where it was to the new state's over `blendSeconds`, and children
// the new state does not move go back to rest.
class Animator : public Behaviour {
 public:
  float speed = 1;
  float blendSeconds = 0.15f;

  template <class R>
  static void reflect(R& r) {
    r.field("controller", &Animator::controller_).field("speed", &Animator::speed).field("blendSeconds", &Animator::blendSeconds);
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
  // A child a clip has moved: its rest pose, the offset shown now and the one a blend starts from.
  struct Track {
    Ref<Object> target;
    Vec3 restPosition;
    Quat restRotation;
    Vec3 position, euler;
    Vec3 fromPosition, fromEuler;
  };
  Track* track(const std::string& path);
  void applyClip(float seconds);
  Value* parameter(const std::string& name, const char* what);
  const Value* parameter(const std::string& name) const;
  bool holds(const AnimatorTransition& t) const;
  bool tryTransitions(const std::vector<AnimatorTransition>& list);
  void enter(const AnimatorState& state, float normalizedTime);
  void reset();

  std::shared_ptr<AnimatorController> controller_;
  Value* find(const std::string& name);
  // A controller has a handful of parameters, read several times a frame: a list beats hashing names.
  std::vector<std::pair<std::string, Value>> values_;
  std::string current_;
  float time_ = 0;
  bool initialised_ = false;
  std::unordered_map<std::string, Track> tracks_;
  float blendLeft_ = 0;
};

}  // namespace engine
