/*
 * Turns a text script of input steps into a list ordered by frame and plays it into Input. parse
 * makes one Step from each line that holds one and throws at the first line it cannot read, so a
 * half-read script is never returned. feed passes the steps of one frame to the matching Input
 * calls, while screenshot steps produce no input and are fetched through screenshotsAt.
 * ScriptedInputSource joins the two by feeding the current frame's steps from beginFrame.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// Marked noreturn because callers go on without a fallback: the key lambda in parse, for one,
// dereferences its lookup result right after the check.
[[noreturn]] void fail(int line, const std::string& what) {
  throw std::invalid_argument("input script line " + std::to_string(line) + ": " + what);
}

}  // namespace

InputScript InputScript::parse(std::string_view text) {
  InputScript script;
  std::istringstream lines{std::string(text)};
  std::string raw;
  for (int number = 1; std::getline(lines, raw); ++number) {
    // With no '#' find gives npos and the whole line stays. The cut comes before the verb is
    // known, so it applies to typed text too: "4 type a#b" types "a".
    raw = raw.substr(0, raw.find('#'));
    std::istringstream in(raw);
    Step s{};
    std::string verb;
    // A blank or comment-only line also fails to give a number, so it is told apart from a bad
    // line by having nothing but whitespace. The loop still counts it, which keeps the numbers in
    // error messages true to the text.
    if (!(in >> s.frame)) {
      if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
      fail(number, "expected a frame number first");
    }
    if (s.frame < 1) fail(number, "frames count from 1");
    if (!(in >> verb)) fail(number, "expected a step after the frame number");
    // A missing name leaves the string empty, which matches no key, so it fails here as an unknown
    // key. "None" is refused too, since keyFromName does not search it.
    auto key = [&] {
      std::string name;
      in >> name;
      auto k = keyFromName(name);
      if (!k) fail(number, "unknown key \"" + name + "\"");
      return *k;
    };
    auto point = [&] {
      if (!(in >> s.point.x >> s.point.y)) fail(number, "expected two numbers");
    };
    if (verb == "press" || verb == "release") {
      s.kind = verb == "press" ? Kind::Press : Kind::Release;
      s.key = key();
    } else if (verb == "type") {
      s.kind = Kind::Type;
      // Takes the rest of the line, inner spaces included. Blanks at the end stay part of the
      // typed text, unlike the screenshot name below.
      std::getline(in >> std::ws, s.text);
    } else if (verb == "screenshot") {
      s.kind = Kind::Screenshot;
      // The file name may contain spaces, so it is the rest of the line. Trailing blanks are then
      // dropped, along with the '\r' that a CRLF script leaves behind.
      std::getline(in >> std::ws, s.text);
      while (!s.text.empty() && (s.text.back() == ' ' || s.text.back() == '\t' || s.text.back() == '\r')) s.text.pop_back();
      if (s.text.empty()) fail(number, "expected: screenshot <file>");
    } else if (verb == "move" || verb == "look") {
      s.kind = verb == "move" ? Kind::Move : Kind::Look;
      point();
    } else if (verb == "button") {
      std::string state;
      if (!(in >> s.id >> state) || s.id < 0 || s.id > 2 || (state != "down" && state != "up"))
        fail(number, "expected: button <0-2> down|up");
      s.kind = state == "down" ? Kind::ButtonDown : Kind::ButtonUp;
    } else if (verb == "scroll") {
      // The amount is kept in point.y, where feed reads it back; there is no horizontal part.
      s.kind = Kind::Scroll;
      if (!(in >> s.point.y)) fail(number, "expected an amount");
    } else if (verb == "touch") {
      std::string phase;
      // All four phases name a finger, but only begin and move go on to read a position. "9 touch
      // end 0 5 5" is therefore refused by the check for leftover words.
      if (!(in >> phase >> s.id)) fail(number, "expected: touch <phase> <finger> ...");
      if (phase == "begin" || phase == "move") {
        s.kind = phase == "begin" ? Kind::TouchBegin : Kind::TouchMove;
        point();
      } else if (phase == "end" || phase == "cancel") {
        s.kind = phase == "end" ? Kind::TouchEnd : Kind::TouchCancel;
      } else {
        fail(number, "unknown touch phase \"" + phase + "\"");
      }
    } else if (verb == "focus") {
      std::string state;
      if (!(in >> state) || (state != "lost" && state != "gained")) fail(number, "expected: focus lost|gained");
      s.kind = state == "lost" ? Kind::FocusLost : Kind::FocusGained;
    } else if (verb == "pad") {
      // Words that are missing stay empty; an empty state is caught by the down|up check.
      std::string what, name, state;
      in >> what;
      if (what == "connect" || what == "disconnect") {
        s.kind = what == "connect" ? Kind::PadConnect : Kind::PadDisconnect;
      } else if (what == "button") {
        in >> name >> state;
        auto b = gamepadButtonFromName(name);
        if (!b) fail(number, "unknown gamepad button \"" + name + "\"");
        if (state != "down" && state != "up") fail(number, "expected: pad button <Button> down|up");
        s.kind = state == "down" ? Kind::PadButtonDown : Kind::PadButtonUp;
        s.button = *b;
      } else if (what == "axis") {
        in >> name;
        auto a = gamepadAxisFromName(name);
        if (!a) fail(number, "unknown gamepad axis \"" + name + "\"");
        // The axis value travels in point.x and is not range-checked here.
        if (!(in >> s.point.x)) fail(number, "expected: pad axis <Axis> <value>");
        s.kind = Kind::PadAxis;
        s.axis = *a;
      } else {
        fail(number, "expected: pad connect|disconnect|button|axis");
      }
    } else {
      fail(number, "unknown step \"" + verb + "\"");
    }
    // Type and screenshot have already taken the rest of their line. For other steps a leftover
    // word is an error, so "5 press W S" fails on "S" instead of silently dropping it.
    if (std::string extra; s.kind != Kind::Type && s.kind != Kind::Screenshot && in >> extra) fail(number, "unexpected \"" + extra + "\" at the end");
    script.steps_.push_back(std::move(s));
  }
  // The sort must be stable: a press and a release of one key on the same frame have to reach
  // Input in the order written. Lines for frames 5, 2, 5 become 2, 5, 5 with the two fives in
  // script order. lastFrame relies on this order as well, since it reads the last step.
  std::stable_sort(script.steps_.begin(), script.steps_.end(),
                   [](const Step& a, const Step& b) { return a.frame < b.frame; });
  return script;
}

// Scans the whole list and keeps no position, so frames may be fed in any order or more than once.
// A frame without steps does nothing.
void InputScript::feed(Input& input, int frame) const {
  for (const Step& s : steps_) {
    if (s.frame != frame) continue;
    switch (s.kind) {
      case Kind::Press: input.keyChanged(s.key, true); break;
      case Kind::Release: input.keyChanged(s.key, false); break;
      case Kind::Type: input.textTyped(s.text); break;
      case Kind::Move: input.mouseMovedTo(s.point); break;
      case Kind::Look: input.mouseMovedBy(s.point); break;
      case Kind::ButtonDown: input.mouseButtonChanged(s.id, true); break;
      case Kind::ButtonUp: input.mouseButtonChanged(s.id, false); break;
      case Kind::Scroll: input.mouseScrolled(s.point.y); break;
      case Kind::TouchBegin: input.touchBegan(s.id, s.point); break;
      case Kind::TouchMove: input.touchMoved(s.id, s.point); break;
      case Kind::TouchEnd: input.touchEnded(s.id); break;
      // Shares touchEnded with a normal end; the extra argument marks it as canceled.
      case Kind::TouchCancel: input.touchEnded(s.id, true); break;
      case Kind::PadConnect: input.gamepadConnectedChanged(true); break;
      case Kind::PadDisconnect: input.gamepadConnectedChanged(false); break;
      case Kind::PadButtonDown: input.gamepadButtonChanged(s.button, true); break;
      case Kind::PadButtonUp: input.gamepadButtonChanged(s.button, false); break;
      case Kind::PadAxis: input.gamepadAxisMoved(s.axis, s.point.x); break;
      case Kind::FocusLost: input.focusChanged(false); break;
      case Kind::FocusGained: input.focusChanged(true); break;
      case Kind::Screenshot: break;
    }
  }
}

// Names come back in script order, and the list is empty when the frame has no screenshot step.
std::vector<std::string> InputScript::screenshotsAt(int frame) const {
  std::vector<std::string> files;
  for (const Step& s : steps_)
    if (s.frame == frame && s.kind == Kind::Screenshot) files.push_back(s.text);
  return files;
}

// Looks Input up in the current runtime on each call, so no pointer to it is held between frames.
// Until setScript is called the script is empty and nothing is fed.
void ScriptedInputSource::beginFrame() { script_.feed(Runtime::current().service<Input>(), Time::frameCount()); }

}  // namespace engine
