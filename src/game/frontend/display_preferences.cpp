/*
 * Reads the display choices from the preference store and hands them to the window, the frame
 * limiter and the UI. An unusable window mode, frame cap or scale is replaced by its default with
 * a warning, and the stored value stays as it was.
 */
#include "game/frontend/display_preferences.h"

#include <algorithm>
#include <string>

#include "engine/app/application.h"
#include "engine/app/display.h"
#include "engine/app/preferences.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_system.h"

namespace displayPreferences {
namespace {

void rejected(const char* key, const std::string& value, const std::string& fallback) {
  engine::Log::warning(engine::Preferences::filePath() + ": preference '" + key + "': " + value +
                       " is not a choice there is; " + fallback + " is used");
}

}  // namespace

int frameCap() {
  if (!engine::Preferences::hasKey(frameCapPref)) return defaultFrameCap;
  int cap = engine::Preferences::getInt(frameCapPref, defaultFrameCap);
  // The cap must equal a listed one; it is not rounded to the nearest.
  if (std::find(std::begin(frameCaps), std::end(frameCaps), cap) != std::end(frameCaps)) return cap;
  rejected(frameCapPref, std::to_string(cap), std::to_string(defaultFrameCap));
  return defaultFrameCap;
}

float uiScale() {
  float scale = engine::Preferences::getFloat(uiScalePref);
  // Zero counts as no choice made, so it gives 1 without a warning.
  if (scale == 0) return 1;
  if (scale >= minUiScale && scale <= maxUiScale) return scale;
  rejected(uiScalePref, std::to_string(scale), "1");
  return 1;
}

void apply(engine::Runtime& runtime) {
  engine::Display::Settings s;
  int mode = engine::Preferences::getInt(windowModePref);
  // Checked before the cast, so a stored 3 never becomes a mode without a name.
  if (mode < 0 || mode > 2) {
    rejected(windowModePref, std::to_string(mode), "a window");
    mode = 0;
  }
  s.mode = static_cast<engine::Display::WindowMode>(mode);
  int w = engine::Preferences::getInt(resolutionWidthPref), h = engine::Preferences::getInt(resolutionHeightPref);
  // Both sides must be positive; otherwise the resolution keeps the default from Settings.
  if (w > 0 && h > 0) s.resolution = {w, h};
  s.vsync = engine::Preferences::getInt(vsyncPref, 1) != 0;
  engine::Display::apply(s);
  engine::Application::setTargetFrameRate(frameCap());
  runtime.service<engine::ui::UiSystem>().scale = uiScale();
}

}  // namespace displayPreferences
