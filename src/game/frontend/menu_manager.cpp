/*
 * Drives the main menu from one state, the current screen mode. start() wires the buttons to
 * switchMode(), picks the first screen, then applies the stored volume and graphics tier.
 * switchMode() either shows one panel and hides its siblings, or loads another scene in place of
 * this one. Other menus reach it through the static instance claimed in awake(), as
 * JoinMenu::back() does.
 */
#include "game/frontend/menu_manager.h"

#include "engine/app/application.h"
#include "engine/app/preferences.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_manager.h"
#include "game/common/scene_instance.h"
#include "game/frontend/visibility.h"
#include "game/frontend/master_volume.h"
#include "game/net/client_connection.h"
#include "game/world/effect_manager.h"

engine::Ref<MenuManager> MenuManager::instance;

void MenuManager::awake() { claimInstance(instance, this); }

void MenuManager::start() {
  auto& input = runtime().service<engine::Input>();
  input.cursorLock = engine::CursorLockMode::None;
  input.cursorVisible = true;
  if (playButton) playButton->onClick.add(lifetime(), [this] { switchMode(screenModes::play); });
  if (charCreationButton) charCreationButton->onClick.add(lifetime(), [this] { switchMode(screenModes::character); });
  if (optionsButton) optionsButton->onClick.add(lifetime(), [this] { switchMode(screenModes::options); });
  if (exitButton) exitButton->onClick.add(lifetime(), [this] { exitApp(); });
  if (joinButton) joinButton->onClick.add(lifetime(), [this] { switchMode(screenModes::join); });
  // The main and join cases of switchMode() leave the loading screen as it is, so it has to be
  // hidden here.
  setShown(loadingScreen, false);
  // a run started to join a server (--connect) shows how that goes
  const ClientSession* session = ClientConnection::get().session();
  const bool joining = session && (session->state() == ClientSession::State::Connecting ||
                                   session->state() == ClientSession::State::Connected);
  switchMode(joining ? screenModes::join : screenModes::main);
  // A volume never stored would read as 0, silence, for everyone who has not opened the settings yet.
  bool stored = engine::Preferences::hasKey(masterVolumePrefName);
  // The fallback of 1.0 is full volume: 20 x log10(1) = 0 decibels, no change to the mix.
  applyMasterVolume(runtime(), masterAudio, stored ? engine::Preferences::getFloat(masterVolumePrefName) : 1.0f);
  // the 3D backdrop costs what the world's view does at the same tier
  engine::RenderSettings& render = runtime().service<engine::RenderSystem>().settings;
  render.qualityLevel = engine::Preferences::getInt(gfxTierPrefName);
  // The scale is worked out from the tier just stored in qualityLevel, so the two lines must keep
  // this order.
  render.renderScale = effectManager::renderScaleOf(render.qualityLevel);
}

// Each case that shows a panel must also hide its siblings, since nothing else does; a new screen
// therefore needs a line in the other cases too.
void MenuManager::switchMode(screenModes _mode) {
  mode = _mode;
  switch (_mode) {
    case screenModes::main:
      setShown(mainScreen, true);
      setShown(charCreationScreen, false), setShown(optionsScreen, false), setShown(playScreen, false);
      setShown(joinScreen, false);
      break;
    case screenModes::character:
      setShown(charCreationScreen, true);
      setShown(mainScreen, false), setShown(optionsScreen, false), setShown(playScreen, false);
      setShown(joinScreen, false);
      break;
    case screenModes::join:
      setShown(joinScreen, true);
      setShown(mainScreen, false), setShown(charCreationScreen, false), setShown(optionsScreen, false);
      setShown(playScreen, false);
      break;
    // Options and play load a scene by index and leave this scene's panels untouched; mode has
    // already changed by then.
    case screenModes::options: engine::Runtime::current().service<engine::SceneManager>().loadScene(optionsSceneIndex); break;
    case screenModes::loading:
      setShown(loadingScreen, true);
      setShown(optionsScreen, false), setShown(mainScreen, false), setShown(charCreationScreen, false);
      setShown(playScreen, false), setShown(joinScreen, false);
      break;
    case screenModes::play: engine::Runtime::current().service<engine::SceneManager>().loadScene(playSceneIndex); break;
  }
}

void MenuManager::exitApp() { engine::Application::quit(); }
