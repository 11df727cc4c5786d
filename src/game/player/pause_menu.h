#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

class settingsMenuScript;

// The pause panel of desktop play: Escape (or a pad's Start) frees the pointer and stops game time;
// so does the window losing focus; resume locks the pointer again, the other two leave, and leaving saves as the scene's end does.
class PauseMenu : public engine::Behaviour {
 public:
  static engine::Ref<PauseMenu> instance;
  engine::Ref<engine::Object> panel;
  engine::Ref<engine::ui::Button> resumeButton;
  engine::Ref<engine::ui::Button> menuButton;
  engine::Ref<engine::ui::Button> quitButton;
  // The settings screen, the same one the menu opens, copied over the game while it is open.
  engine::Ref<engine::ui::Button> settingsButton;
  engine::Ref<engine::Object> settingsScreen;

  template <class R>
  static void reflect(R& r) {
    r.field("panel", &PauseMenu::panel)
        .field("resumeButton", &PauseMenu::resumeButton)
        .field("menuButton", &PauseMenu::menuButton)
        .field("quitButton", &PauseMenu::quitButton)
        .field("settingsButton", &PauseMenu::settingsButton)
        .field("settingsScreen", &PauseMenu::settingsScreen);
  }

  void awake() override;
  void start() override;
  void onDestroy() override;
  // The window losing focus in play opens the panel; coming back leaves it open until the player resumes.
  void onApplicationPause(bool paused) override;

  bool isOpen() const { return open_; }
  void open();
  void resume();
  // Escape or Start; nothing while the settings are open over the panel.
  void toggle();
  void openSettings();
  settingsMenuScript* settings() const;
  void backToMenu();
  void quit();

 private:
  bool open_ = false;
  bool lookWasLocked_ = false;
  engine::Ref<engine::Object> settingsCopy_;
};
