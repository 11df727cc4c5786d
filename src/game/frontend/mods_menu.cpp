/*
 * Builds one list entry per mod and keeps its text in step with the player's choice. start() fills
 * the list once; a click flips the stored wish through engine::Mods and redraws that entry alone.
 * The mod's running state does not change here, so the text gives both the state and the pending
 * change.
 */
#include "game/frontend/mods_menu.h"

#include "engine/core/runtime.h"
#include "engine/mods/mods.h"
#include "engine/ui/button.h"

namespace {

std::string stateText(const engine::Mod& mod) {
  // The two differ once the choice has been flipped: a running mod then reads "On: turned off from
  // the next start", and a second click removes the note.
  bool changed = mod.wanted != engine::Mods::wanted(mod.name);
  std::string line;
  switch (mod.state) {
    case engine::Mod::State::On: line = "On"; break;
    case engine::Mod::State::Off: line = "Off"; break;
    case engine::Mod::State::Failed: line = "Failed, left off"; break;
  }
  if (changed) line += engine::Mods::wanted(mod.name) ? ": turned on from the next start" : ": turned off from the next start";
  if (mod.state == engine::Mod::State::Failed) {
    for (const std::string& e : mod.errors) line += "\n" + e;
  } else if (!mod.description.empty()) {
    line += " - " + mod.description;
  }
  return line;
}

void show(engine::Object& entry, const engine::Mod& mod) {
  if (auto* name = entry.find("Name"); name && name->get<engine::ui::Text>())
    name->get<engine::ui::Text>()->text = mod.name + (mod.version.empty() ? "" : " " + mod.version);
  if (auto* info = entry.find("Info"); info && info->get<engine::ui::Text>()) info->get<engine::ui::Text>()->text = stateText(mod);
  if (auto* label = entry.find("Toggle/Label"); label && label->get<engine::ui::Text>())
    label->get<engine::ui::Text>()->text = engine::Mods::wanted(mod.name) ? "Turn off" : "Turn on";
}

}  // namespace

void ModsMenu::start() {
  const std::vector<engine::Mod>& mods = engine::Mods::list();
  if (emptyText) emptyText->object().setActive(mods.empty());
  if (!modPanelTemplate || !content) return;
  for (const engine::Mod& mod : mods) {
    engine::Object* entry = runtime().instantiate(*modPanelTemplate, content.get());
    entry->setName(mod.name);
    show(*entry, mod);
    engine::Object* toggle = entry->find("Toggle");
    if (auto* button = toggle ? toggle->get<engine::ui::Button>() : nullptr)
      button->onClick.add(lifetime(), [entry, name = mod.name] {
        engine::Mods::setWanted(name, !engine::Mods::wanted(name));
        for (const engine::Mod& m : engine::Mods::list())
          if (m.name == name) show(*entry, m);
      });
  }
}
