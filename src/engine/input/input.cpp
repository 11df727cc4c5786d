/*
 * Collects raw device events between frames and turns them into one stable snapshot per frame. The
 * event feed mostly appends to queues or pending sums; beginFrame replays them in arrival order
 * into held, down and up arrays, then steps the touches and the smoothed key axes. The getters
 * read that snapshot, except that stick and trigger positions are stored the moment they arrive.
 * Touches keep their own list across frames, so that each finger passes through its phases one
 * frame at a time.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {

Input::Input() {
  // The order is negative, positive, then the alternatives, then the stick; gravity, sensitivity
  // and snap keep their defaults.
  KeyAxis horizontal{"Horizontal", Key::A, Key::D, Key::LeftArrow, Key::RightArrow, GamepadAxis::LeftX};
  KeyAxis vertical{"Vertical", Key::S, Key::W, Key::DownArrow, Key::UpArrow, GamepadAxis::LeftY};
  axes_ = {horizontal, vertical};
}

void Input::beginFrame() {
  // Focus given up during the last frame takes effect only here, which keeps the key that ended
  // the typing away from play.
  keysForText_ = textFieldFocused_;
  down_.fill(false);
  up_.fill(false);
  // Edges are found against the running held state, so a press and release inside one frame set
  // both down and up while held ends false. A repeated press of a held key sets no edge.
  for (auto [key, isDown] : keyEvents_) {
    bool& held = held_[index(key)];
    if (isDown && !held) down_[index(key)] = true;
    if (!isDown && held) up_[index(key)] = true;
    held = isDown;
  }
  keyEvents_.clear();
  typed_ = std::move(pendingTyped_);
  // A moved-from string has unspecified content, so it is emptied explicitly before new text is
  // appended.
  pendingTyped_.clear();

  mouseDown_.fill(false);
  mouseUp_.fill(false);
  // The button indexes the arrays unchecked; mouseButtonChanged has already dropped numbers out of
  // range.
  for (auto [button, isDown] : mouseEvents_) {
    if (isDown && !mouseHeld_[button]) mouseDown_[button] = true;
    if (!isDown && mouseHeld_[button]) mouseUp_[button] = true;
    mouseHeld_[button] = isDown;
  }
  mouseEvents_.clear();
  mousePosition_ = pendingMousePosition_;
  mouseDelta_ = pendingMouseDelta_;
  pendingMouseDelta_ = {};
  scroll_ = pendingScroll_;
  pendingScroll_ = 0;

  padDown_.fill(false);
  padUp_.fill(false);
  for (auto [button, isDown] : padEvents_) {
    bool& held = padHeld_[padIndex(button)];
    if (isDown && !held) padDown_[padIndex(button)] = true;
    if (!isDown && held) padUp_[padIndex(button)] = true;
    held = isDown;
  }
  padEvents_.clear();
  // The old state must be saved before the new one is computed, since trigger edges come from
  // comparing the two: a pull going from 0.4 to 0.6 between frames reads as down in this one.
  triggerWasHeld_ = triggerHeld_;
  triggerHeld_ = {gamepadAxis(GamepadAxis::LeftTrigger) >= triggerPress,
                  gamepadAxis(GamepadAxis::RightTrigger) >= triggerPress};

  applyTouches();

  // Runs after the key events are committed, because keyTarget reads the held state. Unscaled time
  // keeps the easing independent of the game's time scale.
  float dt = Time::unscaledDeltaTime();
  for (KeyAxis& a : axes_) a.step(keyTarget(a), dt);
}

const KeyAxis* Input::findAxis(std::string_view name) const {
  for (const KeyAxis& a : axes_)
    if (a.name == name) return &a;
  return nullptr;
}

KeyAxis& Input::axis(std::string_view name) {
  for (KeyAxis& a : axes_)
    if (a.name == name) return a;
  throw std::invalid_argument("Input axis \"" + std::string(name) + "\" is not set up");
}

float Input::keyTarget(const KeyAxis& a) const {
  // Opposite keys held together cancel to 0. An unset key is Key::None, which keyChanged never
  // queues, so it always reads as released.
  return a.target(getKey(a.negative) || getKey(a.altNegative), getKey(a.positive) || getKey(a.altPositive));
}

float Input::getAxis(std::string_view name) const {
  if (name == "Mouse X") return mouseDelta_.x * mouseAxisScale;
  if (name == "Mouse Y") return mouseDelta_.y * mouseAxisScale;
  if (name == "Mouse ScrollWheel") return scroll_ * mouseAxisScale;
  if (const KeyAxis* a = findAxis(name)) {
    float stick = stickValue(*a);
    // The larger push wins with its sign kept: stick -0.6 against keys at 0.4 gives -0.6. On a tie
    // the keys' value is returned.
    return std::abs(stick) > std::abs(a->value) ? stick : a->value;
  }
  throw std::invalid_argument("Input axis \"" + std::string(name) + "\" is not set up");
}

float Input::getAxisRaw(std::string_view name) const {
  if (const KeyAxis* a = findAxis(name)) {
    float stick = stickValue(*a), keys = keyTarget(*a);
    return std::abs(stick) > std::abs(keys) ? stick : keys;
  }
  // The mouse axes have no smoothing to skip, so getAxis answers for them and also throws for
  // unknown names.
  return getAxis(name);
}

float Input::stickValue(const KeyAxis& a) const {
  return a.stick == GamepadAxis::Count ? 0.0f : gamepadAxis(a.stick);
}

float Input::gamepadAxis(GamepadAxis axis) const {
  if (axis == GamepadAxis::Count) return 0;
  float v = padAxes_[static_cast<std::size_t>(axis)];
  if (axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger) return std::clamp(v, 0.0f, 1.0f);
  float size = std::abs(v);
  if (size <= stickDeadZone) return 0;
  // Rescaling makes the output start from 0 at the edge of the dead zone instead of jumping: a raw
  // 0.575 gives (0.575 - 0.15) / 0.85 = 0.5. The minimum caps raw values beyond 1, and copysign
  // restores the direction.
  return std::copysign(std::min((size - stickDeadZone) / (1 - stickDeadZone), 1.0f), v);
}

bool Input::triggerHeld(int axis, bool lastFrame) const {
  // Maps LeftTrigger to 0 and RightTrigger to 1, which relies on the two being adjacent in
  // GamepadAxis; any other axis reads as not held.
  int i = axis - static_cast<int>(GamepadAxis::LeftTrigger);
  if (i < 0 || i > 1) return false;
  return lastFrame ? triggerWasHeld_[static_cast<std::size_t>(i)] : triggerHeld_[static_cast<std::size_t>(i)];
}

bool Input::controlState(Control c, Phase phase) const {
  auto pick = [phase](const auto& held, const auto& down, const auto& up, std::size_t i) {
    return phase == Phase::Held ? held[i] : phase == Phase::Down ? down[i] : up[i];
  };
  // A negative code becomes a huge index here, so each case checks the range before pick touches
  // an array.
  auto i = static_cast<std::size_t>(c.code);
  switch (c.device) {
    case Control::Device::Key: return !keysForText_ && c.code > 0 && i < keyCount && pick(held_, down_, up_, i);
    case Control::Device::Mouse: return validButton(c.code) && pick(mouseHeld_, mouseDown_, mouseUp_, i);
    case Control::Device::PadButton: return c.code >= 0 && i < padButtonCount && pick(padHeld_, padDown_, padUp_, i);
    case Control::Device::PadTrigger: {
      bool now = triggerHeld(c.code, false), before = triggerHeld(c.code, true);
      return phase == Phase::Held ? now : phase == Phase::Down ? now && !before : !now && before;
    }
    case Control::Device::None: return false;
  }
  return false;
}

// When several controls go down in one frame, the lowest enum value wins, not the earliest press;
// buttons come before triggers and keys before mouse buttons. Keys are read from down_ directly,
// so text field focus does not hide them.
std::optional<Control> Input::controlPressed(bool onPad) const {
  if (onPad) {
    for (std::size_t b = 0; b < padButtonCount; ++b)
      if (padDown_[b]) return Control::pad(static_cast<GamepadButton>(b));
    for (GamepadAxis t : {GamepadAxis::LeftTrigger, GamepadAxis::RightTrigger})
      if (getControlDown(Control::trigger(t))) return Control::trigger(t);
    return std::nullopt;
  }
  for (std::size_t k = 1; k < keyCount; ++k)
    if (down_[k]) return Control::key(static_cast<Key>(k));
  for (int b = 0; b < mouseButtonCount; ++b)
    if (mouseDown_[static_cast<std::size_t>(b)]) return Control::mouse(b);
  return std::nullopt;
}

std::string Input::controlLabel(Control c) const {
  static constexpr std::array<const char*, mouseButtonCount> mouseNames{"Mouse left", "Mouse right",
                                                                        "Mouse middle"};
  // Indexed by GamepadButton value, so the order must match that enum.
  static constexpr std::array<const char*, padButtonCount> padNames{
      "A (south)", "B (east)", "X (west)", "Y (north)", "Back", "Start", "Left shoulder", "Right shoulder",
      "Left stick press", "Right stick press", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};
  switch (c.device) {
    case Control::Device::Key: return keyLabel(static_cast<Key>(c.code));
    case Control::Device::Mouse: return validButton(c.code) ? mouseNames[static_cast<std::size_t>(c.code)] : "";
    case Control::Device::PadButton:
      return c.code >= 0 && c.code < static_cast<int>(padButtonCount) ? padNames[static_cast<std::size_t>(c.code)] : "";
    case Control::Device::PadTrigger:
      return c.code == static_cast<int>(GamepadAxis::LeftTrigger) ? "Left trigger" : "Right trigger";
    case Control::Device::None: return "";
  }
  return "";
}

void Input::gamepadConnectedChanged(bool connected) {
  gamepadConnected_ = connected;
  if (connected) return;
  // Releases are queued so that the next beginFrame reports them as up edges. Zeroing the axes
  // does the same for a pulled trigger, through its saved state.
  for (std::size_t b = 0; b < padButtonCount; ++b)
    if (padHeld_[b]) padEvents_.emplace_back(static_cast<GamepadButton>(b), false);
  padAxes_.fill(0);
}

void Input::gamepadButtonChanged(GamepadButton button, bool down) {
  // Count would index one past the end of the pad arrays.
  if (button != GamepadButton::Count) padEvents_.emplace_back(button, down);
}

void Input::gamepadAxisMoved(GamepadAxis axis, float value) {
  if (axis != GamepadAxis::Count) padAxes_[static_cast<std::size_t>(axis)] = value;
}

void Input::keyChanged(Key key, bool down) {
  if (key != Key::None && key != Key::Count) keyEvents_.emplace_back(key, down);
}

void Input::textTyped(std::string_view utf8) { pendingTyped_ += utf8; }

void Input::setTextFieldFocused(bool focused) {
  textFieldFocused_ = focused;
  if (focused) keysForText_ = true;
}

void Input::mouseMovedTo(Vec2 position) {
  // The first position the backend reports is where the pointer is, not a movement.
  if (mouseKnown_) pendingMouseDelta_ += position - pendingMousePosition_;
  mouseKnown_ = true;
  pendingMousePosition_ = position;
  if (mouseFingerDown_) queueTouch(TouchEventKind::Moved, 0, true, position);
}

void Input::mouseMovedBy(Vec2 delta) { pendingMouseDelta_ += delta; }

void Input::mouseButtonChanged(int button, bool down) {
  if (!validButton(button)) return;
  mouseEvents_.emplace_back(button, down);
  // Only the left button acts as a finger. Testing mouseFingerDown_ as well lets a touch already
  // begun end properly if simulation is switched off meanwhile, and the last test drops repeats.
  if (button != 0 || !(simulateTouchWithMouse || mouseFingerDown_) || down == mouseFingerDown_) return;
  mouseFingerDown_ = down;
  queueTouch(down ? TouchEventKind::Began : TouchEventKind::Ended, 0, true, pendingMousePosition_);
}

void Input::mouseScrolled(float amount) { pendingScroll_ += amount; }

void Input::touchBegan(std::int64_t finger, Vec2 position) { queueTouch(TouchEventKind::Began, finger, false, position); }
void Input::touchMoved(std::int64_t finger, Vec2 position) { queueTouch(TouchEventKind::Moved, finger, false, position); }
void Input::touchEnded(std::int64_t finger, bool canceled) {
  // The empty position is never read; applyTouches uses positions only for begins and moves.
  queueTouch(canceled ? TouchEventKind::Canceled : TouchEventKind::Ended, finger, false, {});
}

void Input::queueTouch(TouchEventKind kind, std::int64_t finger, bool emulated, Vec2 position) {
  touchEvents_.push_back({kind, finger, emulated, position});
}

// With ids 0 and 2 in use this returns 1. The loop ends because the tracked fingers are finite.
int Input::freeFingerId() const {
  for (int id = 0;; ++id)
    if (std::none_of(tracked_.begin(), tracked_.end(), [id](const TrackedTouch& t) { return t.touch.fingerId == id; }))
      return id;
}

void Input::applyTouches() {
  // Fingers lifted last frame are gone; the rest rest until an event says otherwise.
  std::erase_if(tracked_, [](const TrackedTouch& t) {
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  });
  for (TrackedTouch& t : tracked_) {
    t.touch.phase = TouchPhase::Stationary;
    t.touch.deltaPosition = {};
  }
  // Holds ends that arrive in the same frame as their begin. A quick tap thus shows Began in this
  // frame, Ended in the next, and is gone in the one after.
  std::vector<TouchEvent> later;
  for (const TouchEvent& e : touchEvents_) {
    // The emulated flag is part of the match because the mouse always uses finger 0, an id the
    // backend may also give to a real finger.
    auto it = std::find_if(tracked_.begin(), tracked_.end(), [&](const TrackedTouch& t) {
      return t.finger == e.finger && t.touch.emulated == e.emulated;
    });
    if (e.kind == TouchEventKind::Began) {
      if (it != tracked_.end()) continue;  // a repeated begin from the backend
      tracked_.push_back({Touch{freeFingerId(), TouchPhase::Began, e.position, {}, e.emulated}, e.finger});
      continue;
    }
    if (it == tracked_.end()) continue;
    Touch& t = it->touch;
    // A finger that began this frame is seen as Began before anything else happens to it.
    bool beganNow = t.phase == TouchPhase::Began;
    if (e.kind == TouchEventKind::Moved) {
      // The delta must be taken before the position is overwritten; several moves in one frame add
      // up.
      t.deltaPosition += e.position - t.position;
      t.position = e.position;
      if (!beganNow) t.phase = TouchPhase::Moved;
    } else if (beganNow) {
      later.push_back(e);
    } else {
      t.phase = e.kind == TouchEventKind::Ended ? TouchPhase::Ended : TouchPhase::Canceled;
    }
  }
  // Held-back events go to the front of the queue, ahead of whatever arrives before the next
  // frame.
  touchEvents_ = std::move(later);
  touches_.clear();
  for (const TrackedTouch& t : tracked_) touches_.push_back(t.touch);
}

void Input::setScreenSize(int width, int height) {
  // Sizes of zero or less become 1, so dividing by either dimension is never a division by zero.
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

// Only queues the releases; the getters change at the next beginFrame, which reports them as up
// edges. A finger already ended is erased there before its cancel is read, so the extra event is
// ignored.
void Input::releaseAll() {
  for (std::size_t k = 0; k < keyCount; ++k)
    if (held_[k]) keyEvents_.emplace_back(static_cast<Key>(k), false);
  for (int b = 0; b < mouseButtonCount; ++b)
    if (mouseHeld_[b]) mouseEvents_.emplace_back(b, false);
  for (const TrackedTouch& t : tracked_) queueTouch(TouchEventKind::Canceled, t.finger, t.touch.emulated, {});
  // Cleared at once, so a later release of the left button or a mouse move queues nothing more for
  // this finger.
  mouseFingerDown_ = false;
  for (std::size_t b = 0; b < padButtonCount; ++b)
    if (padHeld_[b]) padEvents_.emplace_back(static_cast<GamepadButton>(b), false);
}

void Input::focusChanged(bool focused) {
  if (!focused) releaseAll();
  Runtime& runtime = Runtime::current();
  // Acts only when the paused state disagrees with the focus, so a repeated notification does not
  // call setPaused again.
  if (runtime.paused() == focused) runtime.setPaused(!focused);
}

}  // namespace engine
