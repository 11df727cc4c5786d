#pragma once
#include <string>

#include "common/event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

// One entry of the world list: the world's name, when it was last played, whether it is creative, and
// its play, host and delete buttons. A world whose file cannot be read is shown as damaged and cannot be played;
// when it has a backup, "Restore the last backup" takes the play button's place. What the buttons ask
// for, the list that made the entry does.
class worldDisplayScript : public engine::Behaviour {
 public:
  std::string saveName;
  Event<worldDisplayScript&> playRequested, hostRequested, deleteRequested, restoreRequested;
  engine::Ref<engine::ui::Text> infoText;
  engine::Ref<engine::ui::Button> playButton;
  engine::Ref<engine::ui::Button> hostButton;  // serves the world to other players and joins it
  engine::Ref<engine::ui::Button> deleteButton;
  engine::Ref<engine::ui::Button> restoreButton;

  template <class R>
  static void reflect(R& r) {
    r.field("saveName", &worldDisplayScript::saveName)
        .field("infoText", &worldDisplayScript::infoText)
        .field("playButton", &worldDisplayScript::playButton)
        .field("hostButton", &worldDisplayScript::hostButton)
        .field("deleteButton", &worldDisplayScript::deleteButton)
        .field("restoreButton", &worldDisplayScript::restoreButton);
  }

  void awake() override;

  void loadSave();
  void hostSave();
  void deleteSave();
  void restoreBackup();
  // What the list found in the world's file: its last-played text and creative flag, or that it is damaged.
  void show(const std::string& lastPlayed, bool creative, bool damaged);
  // Another game plays the world: it cannot be played here meanwhile.
  void showInUse();
  bool isDamaged() const { return damaged_; }

 private:
  bool damaged_ = false;
};
