/*
 * Fills the settings controls from the preference store and writes changes back as the player
 * makes them. start() hooks up the controls, then loads graphics tier, volume and look sensitivity
 * and applies these three through the same setters the controls call. The remaining settings are
 * only displayed at that point, without notifying, so their setters do not run until a control
 * changes. Setters take no argument and read the control itself, so a control must hold the right
 * value before its setter is called. A control that is not assigned is skipped.
 */
#include "game/frontend/settings_menu_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "engine/app/display.h"
#include "engine/app/preferences.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_manager.h"
#include "game/combat/weapon_script.h"
#include "game/frontend/display_preferences.h"
#include "game/frontend/master_volume.h"
#include "game/persistence/scene/autosave.h"
#include "game/player/player_movement_handler.h"

namespace {

using engine::Preferences;

// The format must take exactly one floating-point argument. The buffer holds 31 characters and the
// terminator; snprintf cuts longer text off rather than writing past the end.
std::string formatted(const char* format, float value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void show(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// Slider and drop-down changes reach the screen through one callback each.
void onChange(const engine::Ref<engine::ui::Slider>& s, engine::Behaviour& owner, std::function<void()> f) {
  // The new value is dropped because the handlers read their controls themselves, which lets
  // several controls share one handler. The handlers capture the owner, so the subscription is
  // tied to its lifetime.
  if (s) s->onValueChanged.add(owner.lifetime(), [f](float) { f(); });
}
void onChange(const engine::Ref<engine::ui::Dropdown>& d, engine::Behaviour& owner, std::function<void()> f) {
  if (d) d->onValueChanged.add(owner.lifetime(), [f](int) { f(); });
}

}  // namespace

void settingsMenuScript::start() {
  bindControls();
  // Until the marker has been stored, the three values below come from the defaults and the store
  // is not asked for them.
  bool initialized = Preferences::getString(initializationPrefName) == initializedMarker;
  int tier = initialized ? Preferences::getInt(gfxTierPrefName)
                         : firstRunTier(runtime().service<engine::RenderSystem>().rendererInfo());
  float volume = initialized ? Preferences::getFloat(masterVolumePrefName) : defaultVolume;
  float sensitivity = initialized ? Preferences::getFloat(sensitivityPrefName) : defaultSensitivity;
  // Set without notifying: the handlers are already bound, and a notification here would run each
  // setter once now and again below.
  if (graphicsDropdown) graphicsDropdown->setValueWithoutNotify(tier);
  if (VolumeSlider) VolumeSlider->setValueWithoutNotify(volume);
  if (sensitivitySlider) sensitivitySlider->setValueWithoutNotify(sensitivity);

  // Each setter reads the control filled above, applies or stores its value and updates its label.
  // On a first run this is what puts the defaults into the store, so the marker follows after
  // them.
  setGraphics();
  setSoundLevel();
  setSensitivity();
  Preferences::setString(initializationPrefName, initializedMarker);
  showStoredChoices();
  showTab(Tab::controls);
}

void settingsMenuScript::bindControls() {
  onChange(graphicsDropdown, *this, [this] { setGraphics(); });
  onChange(VolumeSlider, *this, [this] { setSoundLevel(); });
  onChange(sensitivitySlider, *this, [this] { setSensitivity(); });
  onChange(invertLookDropdown, *this, [this] { setLook(); });
  onChange(padSensitivitySlider, *this, [this] { setLook(); });
  onChange(touchSensitivitySlider, *this, [this] { setLook(); });
  // These share one handler with the field of view and UI scale sliders, so a change to one of
  // them stores and applies the whole display group.
  for (const auto* d : {&windowModeDropdown, &resolutionDropdown, &vsyncDropdown, &frameCapDropdown})
    onChange(*d, *this, [this] { setDisplay(); });
  onChange(fieldOfViewSlider, *this, [this] { setDisplay(); });
  onChange(uiScaleSlider, *this, [this] { setDisplay(); });
  onChange(autosaveSlider, *this, [this] { setAutosave(); });
  if (controlsTab) controlsTab->onClick.add(lifetime(), [this] { showTab(Tab::controls); });
  if (displayTab) displayTab->onClick.add(lifetime(), [this] { showTab(Tab::display); });
  if (audioTab) audioTab->onClick.add(lifetime(), [this] { showTab(Tab::audio); });
  if (backButton) backButton->onClick.add(lifetime(), [this] { back(); });
}

// What is stored, shown without writing anything: the file changes only when the player changes a setting.
void settingsMenuScript::showStoredChoices() {
  if (invertLookDropdown)
    invertLookDropdown->setValueWithoutNotify(Preferences::getInt(playerMovementHandler::invertLookPref) != 0 ? 1 : 0);
  if (padSensitivitySlider) {
    // A stored value of 0 or below would mean a pad that does not turn the view or turns it
    // backwards, so it is shown as 1, labelled "1.00x".
    float pad = Preferences::getFloat(playerMovementHandler::padSensitivityPref);
    padSensitivitySlider->setValueWithoutNotify(pad <= 0 ? 1 : pad);
  }
  if (touchSensitivitySlider) {
    float touch = Preferences::getFloat(touchSensitivityPrefName);
    touchSensitivitySlider->setValueWithoutNotify(touch == 0 ? 1 : touch);
  }
  if (windowModeDropdown) windowModeDropdown->setValueWithoutNotify(Preferences::getInt(displayPreferences::windowModePref));
  showResolutions();
  // The second argument is the fallback: with nothing stored, vsync is shown as on. Any nonzero
  // value selects entry 1.
  if (vsyncDropdown) vsyncDropdown->setValueWithoutNotify(Preferences::getInt(displayPreferences::vsyncPref, 1) != 0 ? 1 : 0);
  if (frameCapDropdown) {
    const auto& caps = displayPreferences::frameCaps;
    // The entries follow the order of frameCaps, so the position found in the table is the entry
    // to show. setDisplay() goes the other way, from entry to cap.
    auto at = std::find(std::begin(caps), std::end(caps), displayPreferences::frameCap());
    frameCapDropdown->setValueWithoutNotify(static_cast<int>(at - std::begin(caps)));
  }
  if (fieldOfViewSlider) {
    float fov = Preferences::getFloat(weaponScript::fieldOfViewPref);
    fieldOfViewSlider->setValueWithoutNotify(fov == 0 ? weaponScript::defaultFieldOfView : fov);
  }
  if (uiScaleSlider) uiScaleSlider->setValueWithoutNotify(displayPreferences::uiScale());
  if (autosaveSlider)
    autosaveSlider->setValueWithoutNotify(
        Preferences::getFloat(Autosave::prefName, Autosave::defaultMinutes));
  // The silent setters above trigger no handler, so the value labels have to be refreshed by hand.
  showValues();
}

// "Window size" first, then every size the screen offers.
void settingsMenuScript::showResolutions() {
  if (!resolutionDropdown) return;
  const auto& sizes = engine::Display::resolutions();
  // The list is rebuilt from scratch, so calling this again does not add the sizes twice.
  resolutionDropdown->options = {"Window size"};
  for (const auto& r : sizes) resolutionDropdown->options.push_back(std::to_string(r.width) + " x " + std::to_string(r.height));
  engine::Display::Resolution stored{Preferences::getInt(displayPreferences::resolutionWidthPref),
                                     Preferences::getInt(displayPreferences::resolutionHeightPref)};
  auto at = std::find(sizes.begin(), sizes.end(), stored);
  // Entry 0 is "Window size", so sizes are shifted by one: a stored size at position 1 selects
  // entry 2. A stored size that the screen does not offer falls back to entry 0.
  resolutionDropdown->setValueWithoutNotify(at == sizes.end() ? 0 : static_cast<int>(at - sizes.begin()) + 1);
}

void settingsMenuScript::showValues() {
  if (padSensitivitySlider) show(padSensitivityValueText, formatted("%.2fx", padSensitivitySlider->value()));
  if (touchSensitivitySlider) show(touchSensitivityValueText, formatted("%.1f", touchSensitivitySlider->value()));
  if (fieldOfViewSlider) show(fieldOfViewValueText, formatted("%.0f°", fieldOfViewSlider->value()));
  if (uiScaleSlider) show(uiScaleValueText, formatted("%.0f%%", uiScaleSlider->value() * 100));
  if (autosaveSlider) {
    // Rounded as setAutosave() rounds what it stores, so label and stored value agree: 4.6 reads
    // "5 min", and 0.4 becomes 0 and reads "Off".
    int minutes = static_cast<int>(std::lround(autosaveSlider->value()));
    show(autosaveValueText, minutes == 0 ? "Off" : std::to_string(minutes) + " min");
  }
}

void settingsMenuScript::showTab(Tab tab) {
  auto page = [](const engine::Ref<engine::Object>& p, bool on) {
    // setActive() is called only on a real change, so choosing the tab already open leaves its
    // page alone.
    if (p && p->activeSelf() != on) p->setActive(on);
  };
  page(controlsPage, tab == Tab::controls);
  page(displayPage, tab == Tab::display);
  page(audioPage, tab == Tab::audio);
  auto mark = [](const engine::Ref<engine::ui::Button>& b, bool on) {
    if (b) b->normalColor = on ? Color{0.55f, 0.78f, 1, 1} : Color::white();
  };
  mark(controlsTab, tab == Tab::controls);
  mark(displayTab, tab == Tab::display);
  mark(audioTab, tab == Tab::audio);
}

// Without a listener on onClosed there is nobody to return to, and scene 0 is loaded. With one,
// the screen removes its own object and leaves what comes next to the listener.
void settingsMenuScript::back() {
  if (onClosed.empty()) {
    engine::Runtime::current().service<engine::SceneManager>().loadScene(0);
    return;
  }
  runtime().destroy(&object());
  onClosed.raise();
}

void settingsMenuScript::setGraphics() {
  if (!graphicsDropdown) return;
  int tier = graphicsDropdown->value();
  // The tier takes effect in the render system at once; the stored copy is what start() reads next
  // time.
  runtime().service<engine::RenderSystem>().settings.qualityLevel = tier;
  Preferences::setInt(gfxTierPrefName, tier);
}

void settingsMenuScript::setSoundLevel() {
  if (!VolumeSlider) return;
  float volume = VolumeSlider->value();
  Preferences::setFloat(masterVolumePrefName, volume);
  applyMasterVolume(runtime(), masterAudio, volume);
  // The slider's fraction is rounded to a whole percentage: 0.456 is shown as "46%", where a plain
  // cast would give 45.
  show(volumeValueText, std::to_string(static_cast<int>(std::lround(volume * 100))) + "%");
}

void settingsMenuScript::setSensitivity() {
  if (!sensitivitySlider) return;
  float sensitivity = sensitivitySlider->value();
  Preferences::setFloat(sensitivityPrefName, sensitivity);
  show(sensitivityValueText, formatted("%.1f", sensitivity));
}

void settingsMenuScript::setLook() {
  if (invertLookDropdown) Preferences::setInt(playerMovementHandler::invertLookPref, invertLookDropdown->value());
  if (padSensitivitySlider) Preferences::setFloat(playerMovementHandler::padSensitivityPref, padSensitivitySlider->value());
  // Without a preference name there is no key to store under; the label still follows the slider
  // through showValues().
  if (touchSensitivitySlider && !touchSensitivityPrefName.empty())
    Preferences::setFloat(touchSensitivityPrefName, touchSensitivitySlider->value());
  showValues();
}

// Stores every display control, not just the one that changed, and applies them together
// afterwards. apply() is given only the runtime, so the values must be in the store before it is
// called.
void settingsMenuScript::setDisplay() {
  using namespace displayPreferences;
  if (windowModeDropdown) Preferences::setInt(windowModePref, windowModeDropdown->value());
  if (resolutionDropdown) {
    int i = resolutionDropdown->value();
    const auto& sizes = engine::Display::resolutions();
    // Undoes the shift made in showResolutions(): entry 1 is sizes[0]. Entry 0, or an entry beyond
    // the sizes now offered, stores a default Resolution instead of reading outside the list.
    engine::Display::Resolution r = i > 0 && i <= static_cast<int>(sizes.size()) ? sizes[static_cast<std::size_t>(i - 1)]
                                                                                 : engine::Display::Resolution{};
    Preferences::setInt(resolutionWidthPref, r.width);
    Preferences::setInt(resolutionHeightPref, r.height);
  }
  if (vsyncDropdown) Preferences::setInt(vsyncPref, vsyncDropdown->value());
  if (frameCapDropdown) {
    // Keeps the table access in range: an index of -1 takes the first cap, one past the end takes
    // the last.
    int i = std::clamp(frameCapDropdown->value(), 0, static_cast<int>(std::size(frameCaps)) - 1);
    Preferences::setInt(frameCapPref, frameCaps[i]);
  }
  if (fieldOfViewSlider) Preferences::setFloat(weaponScript::fieldOfViewPref, fieldOfViewSlider->value());
  if (uiScaleSlider) Preferences::setFloat(uiScalePref, uiScaleSlider->value());
  displayPreferences::apply(runtime());
  showValues();
}

void settingsMenuScript::setAutosave() {
  if (!autosaveSlider) return;
  // Stored as whole minutes even if the slider stops between them; 0 is the value shown as "Off".
  Preferences::setFloat(Autosave::prefName, std::round(autosaveSlider->value()));
  showValues();
}
