#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

// "Saving…" in a corner of the HUD from the frame a save of the world is written, for long enough to be
// read, so the hitch of an autosave is not taken for the game hanging.
class SaveIndicator : public engine::Behaviour {
 public:
  static constexpr float shownSeconds = 1.5f;

  engine::Ref<engine::Object> badge;

  template <class R>
  static void reflect(R& r) {
    r.field("badge", &SaveIndicator::badge);
  }

  void start() override;
  void lateUpdate() override;

 private:
  unsigned long seenSaves_ = 0;
  float shownUntil_ = -1;
};
