#pragma once

namespace engine {

// An engine facility driven by the frame loop (input, physics, navigation, rendering...).
// Systems live in the runtime; the hooks below are called in the frame order, and
// within one hook in ascending order().
class System {
 public:
  virtual ~System() = default;
  virtual int order() const { return 0; }

  virtual void beginFrame() {}                  // 1: input events, UI dispatch
  virtual void sceneChange() {}                 // 2: a finished load replaces the scene
  virtual void physicsStep(float /*dt*/) {}     // 4: after the behaviours' fixedUpdate, per fixed step
  virtual void afterUpdate() {}                 // 5b: after every behaviour's update (navigation agents)
  virtual void render() {}                      // 8: draw 3D, then UI
  virtual void endFrame() {}                    // 11: after destroys
};

}  // namespace engine
