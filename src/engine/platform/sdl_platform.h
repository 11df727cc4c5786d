#pragma once
#include <memory>
#include <string>

#include "engine/platform/platform.h"

namespace engine {

struct WindowSettings {
  int width = 1280;
  int height = 720;
  // No vsync and no frame-rate cap: frames follow as fast as they are made, to measure frame rates.
  bool uncapped = false;
  // Each frame stays readable after it was presented, for screenshots taken between frames (F12's
  // are taken before the present either way); off, frames are drawn straight into the window.
  bool keepFrames = false;
  std::string title = "Ashgrove";
};

// The game window: SDL2 with an OpenGL 3.3 core context, keyboard, mouse and touch, the
// renderer, the UI and the sound device. F11 toggles fullscreen, F12 saves a screenshot into
// the persistent data folder. Nothing, with the reason in `error`, when no window can open
// (no display, no OpenGL 3.3).
std::unique_ptr<Platform> makeSdlPlatform(const WindowSettings& settings, std::string& error);

}  // namespace engine
