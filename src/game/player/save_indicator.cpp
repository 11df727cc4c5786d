#include "game/player/save_indicator.h"

#include "engine/core/time.h"
#include "game/persistence/serialization_manager.h"

void SaveIndicator::start() {
  seenSaves_ = SerializationManager::savesWritten();
  if (badge) badge->setActive(false);
}

// Unscaled time: a save on pausing shows while the game stands still.
void SaveIndicator::lateUpdate() {
  if (!badge) return;
  float now = engine::Time::unscaledTime();
  if (unsigned long saves = SerializationManager::savesWritten(); saves != seenSaves_) {
    seenSaves_ = saves;
    shownUntil_ = now + shownSeconds;
  }
  bool shown = now < shownUntil_;
  if (badge->activeSelf() != shown) badge->setActive(shown);
}
