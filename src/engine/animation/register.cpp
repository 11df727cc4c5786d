/*
 * Adds the clip, controller and animator classes to the global registry, each under its class name
 * as a string.
 */
#include "engine/animation/register.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/core/registry.h"

namespace engine {

void registerAnimationTypes() {
  Registry& r = Registry::global();
  r.add<AnimationClip>("AnimationClip");
  r.add<AnimatorController>("AnimatorController");
  r.add<Animator>("Animator");
}

}  // namespace engine
