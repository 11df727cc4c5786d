#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"

// An ambience region: a sphere of `radius` around its object with a day and a night sound.
class regionScript : public engine::Behaviour {
 public:
  float radius = 50;
  std::shared_ptr<engine::AudioClip> daySound;
  std::shared_ptr<engine::AudioClip> nightSound;
  bool forest = false;

  template <class R>
  static void reflect(R& r) {
    r.field("radius", &regionScript::radius)
        .field("daySound", &regionScript::daySound)
        .field("nightSound", &regionScript::nightSound)
        .field("forest", &regionScript::forest);
  }
};
