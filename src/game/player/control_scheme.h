#pragma once

// The control scheme is a setting: the desktop scheme by default, the touch scheme when the
// preference asks for it or the game was started for a touch screen (--touch).
inline constexpr const char* touchControlsPref = "touchControls";
// In the desktop scheme the on-foot touch buttons stay hidden unless this preference shows them.
inline constexpr const char* showTouchControlsPref = "showTouchControls";

bool touchControlsChosen();
bool touchControlsShownOnDesktop();
