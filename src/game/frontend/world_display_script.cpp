#include "game/frontend/world_display_script.h"

#include "game/frontend/saves_menu_manager.h"
#include "game/persistence/save_backups.h"
#include "game/persistence/save_data.h"
#include "game/persistence/scene/world_lock.h"
#include "game/persistence/serialization_manager.h"

void worldDisplayScript::awake() {
  if (playButton) playButton->onClick.add(lifetime(), [this] { loadSave(); });
  if (deleteButton) deleteButton->onClick.add(lifetime(), [this] { deleteSave(); });
  if (restoreButton) restoreButton->onClick.add(lifetime(), [this] { restoreBackup(); });
}

void worldDisplayScript::show(const std::string& lastPlayed, bool creative, bool damaged) {
  damaged_ = damaged;
  if (infoText) {
    if (damaged) {
      infoText->text = "<color=#ff7a6b>Damaged: this world's file cannot be read</color>";
    } else {
      infoText->text = lastPlayed.empty() ? "" : "Last played " + lastPlayed;
      if (creative) infoText->text += "   <color=#f5c542>Creative</color>";
    }
  }
  if (playButton) playButton->interactable = !damaged;
  bool restorable = damaged && saveBackups::has(saveName);
  if (restoreButton) restoreButton->object().setActive(restorable);
  if (playButton) playButton->object().setActive(!restorable);
}

void worldDisplayScript::restoreBackup() {
  SavesMenuManager* menu = SavesMenuManager::instance.get();
  std::string why;
  if (!saveBackups::restore(saveName, why)) {
    if (menu) menu->showListMessage("The world \"" + saveName + "\" could not be restored: " + why + ".");
    return;
  }
  if (menu) {
    menu->showListMessage("The world \"" + saveName + "\" is back as it was at its last save but one.");
    menu->loadSavesUI();
  }
}

void worldDisplayScript::showInUse() {
  if (infoText) infoText->text = "<color=#f5c542>In use: another game is playing this world</color>";
  if (playButton) playButton->interactable = false;
}

void worldDisplayScript::loadSave() {
  SavesMenuManager* menu = SavesMenuManager::instance.get();
  if (!menu || menu->isEntering()) return;
  if (!WorldLock::take(saveName)) {
    showInUse();
    menu->showListMessage("The world \"" + saveName + "\" is being played by another game. Quit that one first.");
    return;
  }
  // A file that cannot be read is never entered: the game would play another world under this name and
  // save over the damaged file.
  std::shared_ptr<SaveData> loaded = damaged_ ? nullptr : SerializationManager::Load(saveName);
  if (!loaded) {
    WorldLock::release();
    damaged_ = true;
    show({}, false, true);
    menu->showListMessage("The world \"" + saveName + "\" cannot be read, so it was not opened. Its file is left as it is.");
    return;
  }
  // The file's name is the world's name, whatever the record inside says.
  loaded->saveName = saveName;
  SaveData::setCurrent(loaded);
  menu->loadMap();
}

void worldDisplayScript::deleteSave() {
  if (SavesMenuManager* menu = SavesMenuManager::instance.get()) menu->askToDelete(saveName);
}
