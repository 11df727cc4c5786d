#pragma once
#include <string>
#include <vector>

#include "engine/input/control.h"

namespace engine {
class Input;
}

// What the player does, each bound to one control of the keyboard and mouse and one of the gamepad.
enum class Action {
  moveForward, moveBack, moveLeft, moveRight, sprint, fire, aim, jump, crouch, interact, reload, hotbar1, hotbar2,
  inventory, map, pause, Count
};

// The player's key bindings, kept in "bindings.json" beside the preferences: keys by scancode (their place
// on the keyboard), so the defaults sit under the same fingers on any layout. A damaged entry is logged with
// the file, the action and the value and its default is used; the file is written only when the player
// changes a binding.
class Bindings {
 public:
  static constexpr int actionCount = static_cast<int>(Action::Count);
  // The name in the file and the name on the settings screen.
  static const char* name(Action a);
  static const char* label(Action a);
  // The moves are the left stick's on a pad: they have no gamepad binding.
  static bool hasPadBinding(Action a);

  static engine::Control key(Action a) { return get(a, false); }
  static engine::Control pad(Action a) { return get(a, true); }
  static engine::Control get(Action a, bool onPad);
  static engine::Control defaultFor(Action a, bool onPad);
  static void set(Action a, bool onPad, engine::Control c);
  static void resetToDefaults();
  // The other actions bound to the same control as `a` on that device.
  static std::vector<Action> conflictsWith(Action a, bool onPad);
  // The move keys drive the input's "Horizontal" and "Vertical" axes.
  static void applyToAxes(engine::Input& input);

  static std::string filePath();
  // Forgets what was read, so the next use reads the file of the current folder.
  static void reload();
};
