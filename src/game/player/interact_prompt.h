#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

// The key to press beside the interaction prompt (its child "Label" names the interact binding): shown while the prompt names something, and only in
// the desktop scheme (the touch scheme has its interact button on screen).
class InteractPrompt : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> prompt;
  engine::Ref<engine::Object> keyBadge;

  template <class R>
  static void reflect(R& r) {
    r.field("prompt", &InteractPrompt::prompt).field("keyBadge", &InteractPrompt::keyBadge);
  }

  void lateUpdate() override;
};
