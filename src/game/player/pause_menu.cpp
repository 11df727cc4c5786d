/*
 * Keeps the pause state in open_ and moves time scale, pointer, look lock and panel with it:
 * open() changes them together and resume() returns them to play. The settings copy is a layer
 * above; while it exists, toggle() and resume() do nothing, and its onClosed brings the panel
 * back. backToMenu() and onDestroy() restart time for the ways out that skip resume().
 */
#include "game/player/pause_menu.h"
#include "game/common/scene_instance.h"

#include "engine/app/application.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "game/frontend/settings_menu_script.h"
#include "game/player/player_controller.h"
#include "game/player/spawn_handler.h"

engine::Ref<PauseMenu> PauseMenu::instance;

void PauseMenu::awake() { claimInstance(instance, this); }

void PauseMenu::start() {
  if (panel) panel->setActive(false);
  if (resumeButton) resumeButton->onClick.add(lifetime(), [this] { resume(); });
  if (menuButton) menuButton->onClick.add(lifetime(), [this] { backToMenu(); });
  if (quitButton) quitButton->onClick.add(lifetime(), [this] { quit(); });
  if (settingsButton) settingsButton->onClick.add(lifetime(), [this] { openSettings(); });
}

settingsMenuScript* PauseMenu::settings() const { return settingsCopy_ ? settingsCopy_->get<settingsMenuScript>() : nullptr; }

void PauseMenu::toggle() {
  // The settings screen's own keys take Escape back from it (and leave it be while a binding waits for a key).
  if (settings()) return;
  open_ ? resume() : open();
}

void PauseMenu::openSettings() {
  // Needs the panel open, a screen to copy and no copy yet, so a second press cannot stack
  // another.
  if (!open_ || !settingsScreen || settingsCopy_) return;
  settingsCopy_ = runtime().instantiate(*settingsScreen);
  settingsCopy_->setActive(true);
  if (panel) panel->setActive(false);
  if (settingsMenuScript* s = settings())
    s->onClosed.add(lifetime(), [this] {
      // Clearing the reference lets toggle() and resume() act again; the panel returns only if the
      // game is still paused.
      settingsCopy_ = nullptr;
      if (open_ && panel) panel->setActive(true);
    });
}

void PauseMenu::onApplicationPause(bool paused) {
  if (paused) open();
}

void PauseMenu::open() {
  // Dead or still spawning, there is no play to pause: the death screen has its own way out.
  if (open_ || !SpawnHandler::instance || !SpawnHandler::instance->playerIsSpawned) return;
  open_ = true;
  if (panel) panel->setActive(true);
  engine::Time::setTimeScale(0);
  auto& input = engine::Runtime::current().service<engine::Input>();
  input.cursorLock = engine::CursorLockMode::None;
  input.cursorVisible = true;
  if (playerController::instance) {
    // The early return on open_ matters here: a second open() would store the lock set below as
    // the old state, and resume() would then leave the look locked.
    lookWasLocked_ = playerController::instance->LookLocked;
    playerController::instance->LookLocked = true;
  }
}

void PauseMenu::resume() {
  if (!open_ || settingsCopy_) return;
  open_ = false;
  if (panel) panel->setActive(false);
  engine::Time::setTimeScale(1);
  auto& input = engine::Runtime::current().service<engine::Input>();
  input.cursorLock = engine::CursorLockMode::Locked;
  input.cursorVisible = false;
  if (playerController::instance) playerController::instance->LookLocked = lookWasLocked_;
}

void PauseMenu::backToMenu() {
  // Leaves without resume(), so time has to run again before the menu scene loads.
  engine::Time::setTimeScale(1);
  auto& input = engine::Runtime::current().service<engine::Input>();
  input.cursorLock = engine::CursorLockMode::None;
  input.cursorVisible = true;
  engine::Runtime::current().service<engine::SceneManager>().loadScene(0);
}

void PauseMenu::quit() { engine::Application::quit(); }

// Time must run again in whatever comes next.
void PauseMenu::onDestroy() {
  // Only an open menu has stopped time, so a closed one leaves the scale alone.
  if (open_) engine::Time::setTimeScale(1);
}
