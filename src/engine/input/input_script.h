#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/vec.h"
#include "engine/core/system.h"
#include "engine/input/gamepad.h"
#include "engine/input/key.h"

namespace engine {

class Input;

// Input written down frame by frame, for tests and unattended runs. One step a line:
//   <frame> press <Key> | release <Key> | type <text...>
//   <frame> move <x> <y> | look <dx> <dy> | button <0-2> down|up | scroll <amount>
//   <frame> touch begin|move <finger> <x> <y> | touch end|cancel <finger>
//   <frame> pad connect | pad disconnect | pad button <Button> down|up | pad axis <Axis> <value>
//   <frame> focus lost|gained   (as the window losing or regaining the keyboard)
//   <frame> screenshot <file>   (the picture once that frame is drawn; the runner takes it)
// Frames count from 1 (the first frame of the run); '#' starts a comment.
class InputScript {
 public:
  // Throws std::invalid_argument naming the line for a step it cannot read.
  static InputScript parse(std::string_view text);
  // Feeds the steps of `frame` to the input.
  void feed(Input& input, int frame) const;
  std::vector<std::string> screenshotsAt(int frame) const;
  std::size_t size() const { return steps_.size(); }
  int lastFrame() const { return steps_.empty() ? 0 : steps_.back().frame; }

 private:
  enum class Kind { Press, Release, Type, Move, Look, ButtonDown, ButtonUp, Scroll, TouchBegin, TouchMove, TouchEnd,
                    TouchCancel, PadConnect, PadDisconnect, PadButtonDown, PadButtonUp, PadAxis, FocusLost, FocusGained, Screenshot };
  struct Step {
    int frame;
    Kind kind;
    Key key = Key::None;
    std::string text;
    int id = 0;
    Vec2 point;
    GamepadButton button = GamepadButton::Count;
    GamepadAxis axis = GamepadAxis::Count;
  };
  std::vector<Step> steps_;
};

// Plays a script into the runtime's input, just before the input takes the frame's events.
class ScriptedInputSource : public System {
 public:
  int order() const override { return -110; }
  void beginFrame() override;
  void setScript(InputScript script) { script_ = std::move(script); }
  const InputScript& script() const { return script_; }

 private:
  InputScript script_;
};

}  // namespace engine
