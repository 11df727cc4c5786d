#pragma once

namespace engine {
class Runtime;
}

// The display settings the player chose, kept in the preference store and applied at start and on every
// change: window mode (0 windowed, 1 borderless, 2 fullscreen), resolution (0 x 0: the window's own), vsync,
// the frame cap (30, 60, 120, or 0 for none) and the interface scale.
namespace displayPreferences {

inline constexpr const char* windowModePref = "windowMode";
inline constexpr const char* resolutionWidthPref = "resolutionWidth";
inline constexpr const char* resolutionHeightPref = "resolutionHeight";
inline constexpr const char* vsyncPref = "vsync";
inline constexpr const char* frameCapPref = "frameCap";
inline constexpr const char* uiScalePref = "uiScale";
inline constexpr int frameCaps[] = {30, 60, 120, 0};
inline constexpr int defaultFrameCap = 60;
inline constexpr float minUiScale = 0.75f, maxUiScale = 1.5f;

int frameCap();
float uiScale();
// Hands the stored choices to the window and the interface; a stored value out of its range is logged and
// its default used.
void apply(engine::Runtime& runtime);

}  // namespace displayPreferences
