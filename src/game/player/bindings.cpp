/*
 * Maps each action to a keyboard or mouse control and a gamepad control, and keeps the choices in
 * a JSON file. A fixed table holds the defaults; one shared store holds the current controls,
 * filled on first access by loaded(), which lays down the defaults and then applies the file over
 * them. Changes go into the store and are written out at once. The movement axes hold their own
 * copy of the keys, so applyToAxes has to run again after a movement key changes.
 */
#include "game/player/bindings.h"

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/app/application.h"
#include "engine/app/files.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace {

using engine::Control, engine::Key, engine::GamepadButton, engine::GamepadAxis;
using Json = nlohmann::json;

// An empty `pad` marks an action without a gamepad binding; reading, saving and set() all go by
// it.
struct ActionInfo {
  const char* name;
  const char* label;
  Control key, pad;
};

// Rows must follow the order of the Action enum, because info() indexes by its value. The first
// column is the key in the bindings file, so renaming one makes stored entries for it unknown. A
// row too few would still compile and leave a null name at the end.
const std::array<ActionInfo, Bindings::actionCount> actions{{
    {"moveForward", "Move forward", Control::key(Key::W), {}},
    {"moveBack", "Move back", Control::key(Key::S), {}},
    {"moveLeft", "Move left", Control::key(Key::A), {}},
    {"moveRight", "Move right", Control::key(Key::D), {}},
    {"sprint", "Sprint (hold)", Control::key(Key::LeftShift), Control::pad(GamepadButton::LeftStick)},
    {"fire", "Fire, use the held item", Control::mouse(0), Control::trigger(GamepadAxis::RightTrigger)},
    {"aim", "Aim", Control::mouse(1), Control::trigger(GamepadAxis::LeftTrigger)},
    {"jump", "Jump", Control::key(Key::Space), Control::pad(GamepadButton::South)},
    {"crouch", "Crouch", Control::key(Key::C), Control::pad(GamepadButton::East)},
    {"interact", "Interact, get in or leave a vehicle", Control::key(Key::F), Control::pad(GamepadButton::North)},
    {"reload", "Reload, turn the structure", Control::key(Key::R), Control::pad(GamepadButton::West)},
    {"hotbar1", "Hotbar cell 1", Control::key(Key::Alpha1), Control::pad(GamepadButton::DpadLeft)},
    {"hotbar2", "Hotbar cell 2", Control::key(Key::Alpha2), Control::pad(GamepadButton::DpadRight)},
    {"inventory", "Inventory", Control::key(Key::B), Control::pad(GamepadButton::Back)},
    {"map", "Map", Control::key(Key::M), Control::pad(GamepadButton::DpadUp)},
    {"pause", "Pause", Control::key(Key::Escape), Control::pad(GamepadButton::Start)},
}};

const ActionInfo& info(Action a) { return actions[static_cast<std::size_t>(a)]; }

// `path` remembers which file the controls came from, so loaded() notices when the configuration
// folder changes.
struct Store {
  std::array<Control, Bindings::actionCount> keys{}, pads{};
  std::string path;
  bool loaded = false;
};

Store& store() {
  static Store s;
  return s;
}

// A keyboard entry is the key's scancode, or "mouse N" for a mouse button.
std::optional<Control> keyboardFrom(const Json& v) {
  if (v.is_number_integer()) {
    // A number that matches no known key falls through to the empty result, and the caller keeps
    // the default.
    if (auto k = engine::keyFromScancode(v.get<int>())) return Control::key(*k);
  } else if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    for (int b = 0; b < engine::Input::mouseButtonCount; ++b)
      if (s == "mouse " + std::to_string(b)) return Control::mouse(b);
  }
  return std::nullopt;
}

std::optional<Control> gamepadFrom(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  // Button names are tried first, then the two triggers; the name of another axis, such as a
  // stick's, is refused.
  if (auto b = engine::gamepadButtonFromName(s)) return Control::pad(*b);
  for (GamepadAxis t : {GamepadAxis::LeftTrigger, GamepadAxis::RightTrigger})
    if (s == engine::gamepadAxisName(t)) return Control::trigger(t);
  return std::nullopt;
}

// Writes the forms that keyboardFrom and gamepadFrom read, so a change here needs its counterpart
// there.
Json toJson(Control c) {
  switch (c.device) {
    case Control::Device::Key: return engine::scancodeOf(static_cast<Key>(c.code));
    case Control::Device::Mouse: return "mouse " + std::to_string(c.code);
    case Control::Device::PadButton: return engine::gamepadButtonName(static_cast<GamepadButton>(c.code));
    case Control::Device::PadTrigger: return engine::gamepadAxisName(static_cast<GamepadAxis>(c.code));
    case Control::Device::None: return nullptr;
  }
  return nullptr;
}

void warn(const std::string& path, const std::string& what) { engine::Log::warning(path + ": " + what); }

// Faults are judged entry by entry, and a bad one leaves the default already in the store. For
// example, {"jump": {"keyboard": "mouse 1", "gamepad": 5}} puts jump on mouse button 1, warns
// about the 5 and keeps the South button.
void readEntries(Store& s, const Json& file) {
  for (auto it = file.begin(); it != file.end(); ++it) {
    const ActionInfo* found = nullptr;
    for (const ActionInfo& a : actions)
      if (it.key() == a.name) found = &a;
    if (!found) {
      warn(s.path, "unknown action \"" + it.key() + "\" is ignored");
      continue;
    }
    // `found` points into the table, so its distance from the start is the action's index in the
    // store.
    auto index = static_cast<std::size_t>(found - actions.data());
    if (!it->is_object()) {
      warn(s.path, "\"" + it.key() + "\": " + it->dump() + " is not an object; the defaults are used");
      continue;
    }
    for (auto slot = it->begin(); slot != it->end(); ++slot) {
      bool onPad = slot.key() == "gamepad";
      std::string where = "\"" + it.key() + "\" " + slot.key() + " = " + slot->dump();
      if (!onPad && slot.key() != "keyboard") {
        warn(s.path, where + ": only \"keyboard\" and \"gamepad\" are known; it is ignored");
        continue;
      }
      if (onPad && found->pad.none()) {
        warn(s.path, where + ": this action is the left stick's on a pad; it is ignored");
        continue;
      }
      auto control = onPad ? gamepadFrom(*slot) : keyboardFrom(*slot);
      if (!control) {
        warn(s.path, where + (onPad ? " is not a gamepad button or trigger" : " is not a key's scancode or \"mouse 0-2\"") +
                         "; the default is used");
        continue;
      }
      (onPad ? s.pads : s.keys)[index] = *control;
    }
  }
}

Store& loaded() {
  Store& s = store();
  std::string path = Bindings::filePath();
  if (s.loaded && s.path == path) return s;
  // Set before the file is read, so a missing or unreadable file is not tried, and warned about,
  // again at every lookup.
  s.loaded = true;
  s.path = path;
  // Defaults go in first because the file may name only some actions, or none.
  for (std::size_t i = 0; i < actions.size(); ++i) {
    s.keys[i] = actions[i].key;
    s.pads[i] = actions[i].pad;
  }
  // A missing file is normal and gives no warning.
  if (!std::filesystem::exists(path)) return s;
  try {
    // The file may have at most 1048576 bytes; a larger one is handled like other unreadable
    // files.
    Json file = Json::parse(engine::readFile(path, 1 << 20));
    if (!file.is_object()) throw std::runtime_error("not a JSON object");
    readEntries(s, file);
  } catch (const std::exception& e) {
    warn(path, std::string("unreadable (") + e.what() + "); the default bindings are used");
  }
  return s;
}

// Writes the whole table, not only what changed, so entries ignored on reading disappear from the
// file at the next save. If writing fails, the new bindings still hold in memory for this run.
void save(const Store& s) {
  Json file = Json::object();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    Json entry = {{"keyboard", toJson(s.keys[i])}};
    // Left out for actions without a pad binding, since readEntries would warn about it at the
    // next start.
    if (!actions[i].pad.none()) entry["gamepad"] = toJson(s.pads[i]);
    file[actions[i].name] = std::move(entry);
  }
  try {
    std::filesystem::create_directories(std::filesystem::path(s.path).parent_path());
    engine::writeFileAtomically(s.path, file.dump(2));
  } catch (const std::exception& e) {
    engine::Log::error(std::string("Key bindings could not be saved: ") + e.what());
  }
}

}  // namespace

const char* Bindings::name(Action a) { return info(a).name; }
const char* Bindings::label(Action a) { return info(a).label; }
bool Bindings::hasPadBinding(Action a) { return !info(a).pad.none(); }

Control Bindings::get(Action a, bool onPad) {
  Store& s = loaded();
  return (onPad ? s.pads : s.keys)[static_cast<std::size_t>(a)];
}

Control Bindings::defaultFor(Action a, bool onPad) { return onPad ? info(a).pad : info(a).key; }

void Bindings::set(Action a, bool onPad, Control c) {
  // A control must belong to the device being set: a key offered for the gamepad slot is dropped,
  // with nothing changed or written.
  if (onPad != c.onPad() || (onPad && !hasPadBinding(a))) return;
  Store& s = loaded();
  (onPad ? s.pads : s.keys)[static_cast<std::size_t>(a)] = c;
  save(s);
}

void Bindings::resetToDefaults() {
  Store& s = loaded();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    s.keys[i] = actions[i].key;
    s.pads[i] = actions[i].pad;
  }
  save(s);
}

// Only reports the other actions sharing the control on the same device; nothing is unbound.
std::vector<Action> Bindings::conflictsWith(Action a, bool onPad) {
  std::vector<Action> others;
  Control mine = get(a, onPad);
  // Without this the four movement actions, all empty on a gamepad, would conflict with one
  // another.
  if (mine.none()) return others;
  for (int i = 0; i < actionCount; ++i)
    if (auto other = static_cast<Action>(i); other != a && get(other, onPad) == mine) others.push_back(other);
  return others;
}

void Bindings::applyToAxes(engine::Input& input) {
  // An axis takes keys only. If moveLeft is bound to a mouse button, the negative side of
  // "Horizontal" becomes Key::None and that button does not move the axis.
  auto keyOf = [](Action a) {
    Control c = key(a);
    return c.device == Control::Device::Key ? static_cast<Key>(c.code) : Key::None;
  };
  engine::KeyAxis& horizontal = input.axis("Horizontal");
  horizontal.negative = keyOf(Action::moveLeft);
  horizontal.positive = keyOf(Action::moveRight);
  engine::KeyAxis& vertical = input.axis("Vertical");
  vertical.negative = keyOf(Action::moveBack);
  vertical.positive = keyOf(Action::moveForward);
}

std::string Bindings::filePath() { return engine::Application::configFolder() + "/bindings.json"; }

// Only clears the flag; the file is read again at the next access through loaded().
void Bindings::reload() { store().loaded = false; }
