#pragma once
#include <vector>

namespace engine {

// How the game window shows: its mode, its size and vsync. The game asks; the window backend takes the
// change up before its next frame (headless, nothing happens). A size of 0 keeps the window's own.
class Display {
 public:
  enum class WindowMode { windowed, borderless, fullscreen };
  struct Resolution {
    int width = 0, height = 0;
    bool operator==(const Resolution&) const = default;
  };
  struct Settings {
    WindowMode mode = WindowMode::windowed;
    Resolution resolution;
    bool vsync = true;
    bool operator==(const Settings&) const = default;
  };

  static const Settings& settings();
  static void apply(const Settings& s);
  // Counts the changes asked for, so the backend knows when to act.
  static unsigned revision();

  // The sizes the screen offers, largest first; the window backend fills them in.
  static const std::vector<Resolution>& resolutions();
  static void setResolutions(std::vector<Resolution> list);
};

}  // namespace engine
