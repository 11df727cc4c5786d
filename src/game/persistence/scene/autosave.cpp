/*
 * Adds play time up to an interval; due() stays true until restart() clears it.
 */
#include "game/persistence/scene/autosave.h"

#include "engine/app/preferences.h"

Autosave::Autosave() : interval_(engine::Preferences::getFloat(prefName, defaultMinutes) * 60) {}

bool Autosave::due(float seconds) {
  if (interval_ <= 0) return false;
  sinceSave_ += seconds;
  return sinceSave_ >= interval_;
}
