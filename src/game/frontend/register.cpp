/*
 * Enters the front end's classes into the engine's global registry, each under a string name.
 * There is one add() call per class, and the headers above supply the class definitions that these
 * template calls name. A new behaviour or data asset of the front end needs both its include and
 * its add() line here.
 */
#include "game/frontend/register.h"

#include "engine/core/registry.h"
#include "game/frontend/ads_manager.h"
#include "game/frontend/ads_screen.h"
#include "game/frontend/back_to_screen_btn.h"
#include "game/frontend/banner_ad.h"
#include "game/frontend/bindings_page.h"
#include "game/frontend/char_customization.h"
#include "game/frontend/character_colours.h"
#include "game/frontend/crash_notice.h"
#include "game/frontend/customize_option.h"
#include "game/frontend/customize_tab_script.h"
#include "game/frontend/join_menu.h"
#include "game/frontend/load_scene_script.h"
#include "game/frontend/main_menu_button.h"
#include "game/frontend/menu_backdrop.h"
#include "game/frontend/menu_manager.h"
#include "game/frontend/mods_menu.h"
#include "game/frontend/menu_navigation.h"
#include "game/frontend/preview_turntable.h"
#include "game/frontend/saves_menu_manager.h"
#include "game/frontend/settings_menu_script.h"
#include "game/frontend/world_display_script.h"

void registerFrontendTypes() {
  auto& registry = engine::Registry::global();
  // The strings are what data files refer to, so renaming a class in code must not change its
  // string unless the data changes with it.
  registry.add<MenuManager>("MenuManager");
  registry.add<SavesMenuManager>("SavesMenuManager");
  // Some names begin with a small letter, as their classes do; keep the spelling exactly.
  registry.add<worldDisplayScript>("worldDisplayScript");
  registry.add<LoadSceneScript>("LoadSceneScript");
  registry.add<backToScreenBtn>("backToScreenBtn");
  registry.add<mainMenuButton>("mainMenuButton");
  registry.add<MenuNavigation>("MenuNavigation");
  registry.add<MenuBackdrop>("MenuBackdrop");
  registry.add<PreviewTurntable>("PreviewTurntable");
  registry.add<settingsMenuScript>("settingsMenuScript");
  registry.add<bindingsPage>("bindingsPage");
  registry.add<CrashNotice>("CrashNotice");
  registry.add<CustomizeOption>("CustomizeOption");
  // This type and the two colour types after it have no header of their own name above; they
  // arrive through another of the includes.
  registry.add<HairObject>("HairObject");
  registry.add<HairColorObject>("HairColorObject");
  registry.add<SkinColorObject>("SkinColorObject");
  registry.add<CharCustomization>("CharCustomization");
  registry.add<CharacterColours>("CharacterColours");
  registry.add<customizeTabScript>("customizeTabScript");
  registry.add<AdvertisingSettings>("AdvertisingSettings");
  registry.add<AdsManager>("AdsManager");
  registry.add<BannerAd>("BannerAd");
  registry.add<AdsScreen>("AdsScreen");
  registry.add<ModsMenu>("ModsMenu");
  registry.add<JoinMenu>("JoinMenu");
}
