#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/vec.h"
#include "engine/core/system.h"
#include "engine/input/axis.h"
#include "engine/input/control.h"
#include "engine/input/gamepad.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

// Keyboard, mouse and touch state of the current frame. Backends (the SDL window, the
// scripted source of tests and the headless game) feed events between frames; the frame's
// first step commits them, so every behaviour in a frame sees the same state.
// Screen positions are pixels from the bottom-left corner, y up.
class Input : public System {
 public:
  static constexpr int mouseButtonCount = 3;  // 0 left, 1 right, 2 middle
  // "Mouse X"/"Mouse Y" per pixel of movement; the look sensitivities are tuned for it.
  static constexpr float mouseAxisScale = 0.1f;

  Input();

  int order() const override { return -100; }
  void beginFrame() override;

  // keys, as play sees them: while a text field has the keyboard every key reads as released, so
  // whatever a key is bound to, typing never drives it
  bool getKey(Key key) const { return !keysForText_ && held_[index(key)]; }
  bool getKeyDown(Key key) const { return !keysForText_ && down_[index(key)]; }
  bool getKeyUp(Key key) const { return !keysForText_ && up_[index(key)]; }
  // A key as the interface sees it, text fields included (editing keys, the console's own toggle).
  bool getKeyDownForUi(Key key) const { return down_[index(key)]; }
  // The UI says whether a text field has the keyboard. Taking it holds at once; letting go holds until
  // the next frame, so the key that ends the typing (Return, Escape) does not reach play either.
  void setTextFieldFocused(bool focused);
  // Text typed this frame (UTF-8).
  const std::string& inputString() const { return typed_; }

  // Named axes: "Horizontal" and "Vertical" (smoothed keys), "Mouse X", "Mouse Y" and
  // "Mouse ScrollWheel" (this frame's movement). An unknown name throws.
  float getAxis(std::string_view name) const;
  // Without smoothing: -1, 0 or 1 for key axes.
  float getAxisRaw(std::string_view name) const;
  KeyAxis& axis(std::string_view name);

  // mouse
  bool getMouseButton(int button) const { return validButton(button) && mouseHeld_[button]; }
  bool getMouseButtonDown(int button) const { return validButton(button) && mouseDown_[button]; }
  bool getMouseButtonUp(int button) const { return validButton(button) && mouseUp_[button]; }
  Vec2 mousePosition() const { return mousePosition_; }
  Vec2 mouseDelta() const { return mouseDelta_; }
  float mouseScroll() const { return scroll_; }

  // touches
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& getTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  // The left mouse button also acts as a finger (for playing the touch scheme on a desktop).
  bool simulateTouchWithMouse = false;

  // gamepad (one at a time: the last one plugged in)
  static constexpr float stickDeadZone = 0.15f;
  bool gamepadConnected() const { return gamepadConnected_; }
  // Sticks outside the dead zone, rescaled to [-1, 1]; triggers in [0, 1]; 0 without a pad.
  float gamepadAxis(GamepadAxis axis) const;
  bool getGamepadButton(GamepadButton b) const { return padHeld_[padIndex(b)]; }
  bool getGamepadButtonDown(GamepadButton b) const { return padDown_[padIndex(b)]; }
  bool getGamepadButtonUp(GamepadButton b) const { return padUp_[padIndex(b)]; }

  // Controls of any device, for actions a player may bind to any of them; a trigger counts as held
  // past half way. Keys read as play sees them (nothing while a text field has the keyboard).
  bool getControl(Control c) const { return controlState(c, Phase::Held); }
  bool getControlDown(Control c) const { return controlState(c, Phase::Down); }
  bool getControlUp(Control c) const { return controlState(c, Phase::Up); }
  // The first control of the keyboard and mouse (or of the pad) pressed this frame, for rebinding.
  std::optional<Control> controlPressed(bool onPad) const;
  // What a player calls it: the key as the layout prints it, "Mouse left", "Pad South", ...
  std::string controlLabel(Control c) const;
  std::string keyLabel(Key key) const { return keyLabeler ? keyLabeler(key) : std::string(keyName(key)); }
  // Set by a window backend that knows the keyboard layout; without one, keys read by their names.
  std::function<std::string(Key)> keyLabeler;

  // The device is played by touch (the --touch flag), so the touch control scheme is wanted.
  bool touchScreen = false;

  // screen and pointer
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  CursorLockMode cursorLock = CursorLockMode::None;
  bool cursorVisible = true;

  // The event feed.
  void keyChanged(Key key, bool down);
  void textTyped(std::string_view utf8);
  void mouseMovedTo(Vec2 position);
  // Relative movement while the pointer is locked: the position stays put.
  void mouseMovedBy(Vec2 delta);
  void mouseButtonChanged(int button, bool down);
  void mouseScrolled(float amount);
  // `finger` is the backend's own id; games see small ids, lowest free first.
  void touchBegan(std::int64_t finger, Vec2 position);
  void touchMoved(std::int64_t finger, Vec2 position);
  void touchEnded(std::int64_t finger, bool canceled = false);
  void setScreenSize(int width, int height);
  // A pad plugged in or pulled out; pulling it out releases its buttons and centres its sticks.
  void gamepadConnectedChanged(bool connected);
  void gamepadButtonChanged(GamepadButton button, bool down);
  void gamepadAxisMoved(GamepadAxis axis, float value);
  // Focus lost: every held key and button is released, every finger canceled.
  void releaseAll();
  // The window lost or regained the keyboard: losing it releases everything and pauses the
  // application, regaining it resumes the application (the game's own pause panel stays open).
  void focusChanged(bool focused);

 private:
  static constexpr auto keyCount = static_cast<std::size_t>(Key::Count);
  static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
  static bool validButton(int b) { return b >= 0 && b < mouseButtonCount; }
  static constexpr auto padButtonCount = static_cast<std::size_t>(GamepadButton::Count);
  static std::size_t padIndex(GamepadButton b) { return static_cast<std::size_t>(b); }
  float stickValue(const KeyAxis& a) const;
  const KeyAxis* findAxis(std::string_view name) const;
  float keyTarget(const KeyAxis& a) const;

  enum class TouchEventKind { Began, Moved, Ended, Canceled };
  struct TouchEvent {
    TouchEventKind kind;
    std::int64_t finger;
    bool emulated;
    Vec2 position;
  };
  void queueTouch(TouchEventKind kind, std::int64_t finger, bool emulated, Vec2 position);
  void applyTouches();
  int freeFingerId() const;

  std::array<bool, keyCount> held_{}, down_{}, up_{};
  bool textFieldFocused_ = false, keysForText_ = false;
  std::vector<std::pair<Key, bool>> keyEvents_;
  std::string typed_, pendingTyped_;

  std::vector<KeyAxis> axes_;

  std::array<bool, mouseButtonCount> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  std::vector<std::pair<int, bool>> mouseEvents_;
  Vec2 mousePosition_, pendingMousePosition_, mouseDelta_, pendingMouseDelta_;
  float scroll_ = 0, pendingScroll_ = 0;

  struct TrackedTouch {
    Touch touch;
    std::int64_t finger;
  };
  std::vector<TrackedTouch> tracked_;
  std::vector<Touch> touches_;
  std::vector<TouchEvent> touchEvents_;
  bool mouseFingerDown_ = false;
  bool mouseKnown_ = false;

  bool gamepadConnected_ = false;
  std::array<bool, padButtonCount> padHeld_{}, padDown_{}, padUp_{};
  std::vector<std::pair<GamepadButton, bool>> padEvents_;
  std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> padAxes_{};
  static constexpr float triggerPress = 0.5f;
  // Triggers past half way, this frame and the last (down and up for triggers as for buttons).
  std::array<bool, 2> triggerHeld_{}, triggerWasHeld_{};
  bool triggerHeld(int axis, bool lastFrame) const;
  enum class Phase { Held, Down, Up };
  bool controlState(Control c, Phase phase) const;

  int screenWidth_ = 1280, screenHeight_ = 720;
};

}  // namespace engine
