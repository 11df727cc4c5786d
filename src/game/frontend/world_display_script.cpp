/*
 * Turns the button clicks of one world entry into events and shows the state of its world. Each
 * event passes the entry itself, so the listener can read saveName from it and decide what to do.
 */
#include "game/frontend/world_display_script.h"

#include "game/persistence/save_backups.h"

void worldDisplayScript::awake() {
  if (playButton) playButton->onClick.add(lifetime(), [this] { loadSave(); });
  if (hostButton) hostButton->onClick.add(lifetime(), [this] { hostSave(); });
  if (deleteButton) deleteButton->onClick.add(lifetime(), [this] { deleteSave(); });
  if (restoreButton) restoreButton->onClick.add(lifetime(), [this] { restoreBackup(); });
}

// saveName must be set before this is called, because the backup lookup goes by it.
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
  if (hostButton) hostButton->interactable = !damaged;
  // Backups are looked up only for a damaged world. With one, the restore button replaces play and
  // host; without one, those two stay visible but cannot be clicked.
  bool restorable = damaged && saveBackups::has(saveName);
  if (restoreButton) restoreButton->object().setActive(restorable);
  if (playButton) playButton->object().setActive(!restorable);
  if (hostButton) hostButton->object().setActive(!restorable);
}

void worldDisplayScript::restoreBackup() { restoreRequested.raise(*this); }

// Delete and restore are left as they were; a later show() sets the text and both buttons anew.
void worldDisplayScript::showInUse() {
  if (infoText) infoText->text = "<color=#f5c542>In use: another game is playing this world</color>";
  if (playButton) playButton->interactable = false;
  if (hostButton) hostButton->interactable = false;
}

void worldDisplayScript::loadSave() { playRequested.raise(*this); }

void worldDisplayScript::hostSave() { hostRequested.raise(*this); }

void worldDisplayScript::deleteSave() { deleteRequested.raise(*this); }
