/*
 * Plays the game scene frame by frame with simulated keyboard, mouse and pad input, then looks at
 * the player, the HUD, the menus and the saved world. A typical test enters a world, feeds an
 * input event to the engine's input service, runs enough frames for the scripts to take it up and
 * checks the result. Events and checks are therefore tied to the frame counts between them.
 * Preferences and bindings outlive a single world, so some tests set them and call play again to
 * see what a newly entered world makes of them.
 */
#include <gtest/gtest.h>

#include "engine/app/preferences.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "engine/ui/geometry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/building/build_control_script.h"
#include "game/combat/weapon_script.h"
#include "game/console/creative/console_menu_panel.h"
#include "game/console/creative/creative_mode_handler.h"
#include "game/frontend/bindings_page.h"
#include "game/frontend/settings_menu_script.h"
#include "game/integration/game_scene_fixture.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inventory_slot.h"
#include "game/items/firearm_item.h"
#include "game/items/magazine_item.h"
#include "game/player/bindings.h"
#include "game/player/control_scheme.h"
#include "game/player/hit_direction.h"
#include "game/player/input_manager.h"
#include "game/player/pause_menu.h"
#include "game/player/player_movement_handler.h"

// Desktop play in the shipped game scene: the mouse buttons, Escape and its pause panel, damage feedback,
// and the control scheme as a setting.

namespace {

using testing_support::GameScene;

class Controls : public GameScene {
 protected:
  // Enters a world and runs its loading to the end; calling it again in one test enters the world
  // afresh. An ASSERT that fails here leaves only this helper: the test is marked as failed, but
  // its body goes on.
  void play() {
    enter("Controls");
    ASSERT_TRUE(finishLoading());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Looks the service up in the current runtime at each call, so no test holds on to a reference
  // from an earlier one.
  static engine::Input& input() { return engine::Runtime::current().service<engine::Input>(); }
};

TEST_F(Controls, TheLeftMouseButtonFiresAsTheFireButtonDoesAndTheRightOneAims) {
  play();
  input().mouseButtonChanged(0, true);
  frames(2);
  EXPECT_TRUE(player().isFiring1);
  EXPECT_TRUE(InputManager::firing1);
  EXPECT_TRUE(player().attacking);  // bare hands: a punch
  // rfind with position 0 matches only at the start of the name, so any state whose name begins
  // with "Punch" passes.
  EXPECT_EQ(player().handsAnim->currentState().rfind("Punch", 0), 0u) << player().handsAnim->currentState();
  input().mouseButtonChanged(0, false);
  // The left button goes up and the right one down before the same frame, so that one frame must
  // both end the first action and start the second. justFired2 is looked at right after it.
  input().mouseButtonChanged(1, true);
  frames(1);
  EXPECT_FALSE(player().isFiring1);
  EXPECT_TRUE(InputManager::justFired2);
}

// The hotbar's cells, which a finger taps, are 1 and 2 on the keyboard and the d-pad on a pad.
TEST_F(Controls, OneAndTwoAndTheDpadTakeTheHotbarCellsInHand) {
  play();
  auto torch = catalogueItem("Flashlight")->copyItem();
  torch->generateData(player().object());
  ASSERT_TRUE(HandsManager::instance->moveToHotbar(torch));
  pressKey(engine::Key::Alpha1);
  frames(2);
  ASSERT_TRUE(player().equippedItem);
  EXPECT_EQ(player().equippedItem->title, "Flashlight");
  pressKey(engine::Key::Alpha2);  // an empty cell empties the hands
  frames(2);
  EXPECT_FALSE(player().equippedItem);
  // The pad has to be reported as connected before its buttons are sent. The hands are empty at
  // this point, so the flashlight can only have come back through the d-pad.
  input().gamepadConnectedChanged(true);
  input().gamepadButtonChanged(engine::GamepadButton::DpadLeft, true);
  frames(2);
  input().gamepadButtonChanged(engine::GamepadButton::DpadLeft, false);
  ASSERT_TRUE(player().equippedItem);
  EXPECT_EQ(player().equippedItem->title, "Flashlight");
  input().gamepadConnectedChanged(false);
}

// The cell's badge and the gun's counter tell the same rounds while it fires.
TEST_F(Controls, TheHotbarBadgeCountsTheRoundsLeftAsTheGunFires) {
  play();
  auto gun = std::dynamic_pointer_cast<FirearmItem>(catalogueItem("Rifle")->copyItem());
  // The magazine is a copy of its own, loaded into the gun before the gun goes to the hotbar, so
  // the rounds counted below belong to this gun alone.
  gun->currentMag = std::dynamic_pointer_cast<MagazineItem>(catalogueItem("Rifle Magazine")->copyItem());
  gun->generateData(player().object());
  ASSERT_TRUE(HandsManager::instance->moveToHotbar(gun));
  pressKey(engine::Key::Alpha1);
  // Thirty frames let the rifle get into the hands before the trigger is pulled; the forty after
  // that are the burst.
  frames(30);
  ASSERT_EQ(player().equippedItem, gun);
  input().mouseButtonChanged(0, true);
  frames(40);
  input().mouseButtonChanged(0, false);
  frames(2);
  // The badge is compared with what the magazine really holds, not with a fixed number, so the
  // test does not depend on how many shots fit into forty frames. The check against 30 rules out a
  // badge that agrees only because nothing was fired.
  int left = gun->currentMag->currentAmmo;
  ASSERT_LT(left, 30) << "the gun fired";
  EXPECT_EQ(HandsManager::instance->Slot1->Count->text, std::to_string(left));
}

TEST_F(Controls, ThePromptNamesWhatIsUnderTheCrosshairWithTheKeyToPress) {
  play();
  engine::Object& body = player().object();
  engine::Object* pickup = catalogueItem("Soda")->copyItem()->generateInteract(body.position() + body.forward() * 2);
  engine::Object* badge = player().object().find("HUD/InteractKey/Badge");
  // The soda already lies two units ahead, but the camera has not been turned to it, so the badge
  // must still be hidden. This shows that aiming, not mere nearness, brings up the prompt.
  frame();
  EXPECT_FALSE(badge->activeSelf());
  player().firstPersonCamera->lookAt(pickup->position() + Vec3{0, 0.02f, 0});
  frames(2);
  EXPECT_EQ(player().interactText->text, "Soda");
  EXPECT_TRUE(badge->activeSelf());
  pressKey(engine::Key::F);
  frame();
  EXPECT_FALSE(badge->activeSelf());
  EXPECT_EQ(Inventory::instance->items.size(), 1u);
}

TEST_F(Controls, TheSecondaryActionCancelsBuildingSoInteractionWorksAgain) {
  play();
  auto foundation = catalogueItem("Foundation")->copyItem();
  Inventory::instance->addItem(foundation);
  foundation->equip(*playerController::instance);
  frame();
  auto& builder = *BuildControlScript::instance;
  ASSERT_TRUE(builder.isBuilding);
  // A Ref turns false once its object is destroyed, so the check after the cancel can tell that
  // the projection is really gone. A plain pointer would still look set.
  engine::Ref<engine::Object> projection = builder.currentStructure;
  ASSERT_TRUE(projection);
  input().mouseButtonChanged(1, true);
  frames(2);
  input().mouseButtonChanged(1, false);
  frame();
  EXPECT_FALSE(builder.isBuilding);
  EXPECT_FALSE(projection);
  EXPECT_FALSE(player().wasBuilding);
  EXPECT_EQ(Inventory::instance->items.size(), 1u);  // the foundation is still carried

  player().justInteracted = true;  // the dispatch runs again and takes the request
  frame();
  EXPECT_FALSE(player().justInteracted);
}

TEST_F(Controls, TheSavedYawFacesTheReturningPlayerAndSurvivesTheNextSave) {
  ASSERT_TRUE(enterWorld("Facing"));
  record().playerPosition = {5, 0, 7};
  record().playerRotation = {0, 45, 0};
  // The edited record goes to disk first, and entering the same world again reads it back. The yaw
  // then makes the full trip: 45 in the file, 45 on the body, and 45 in the file once more.
  ASSERT_TRUE(SerializationManager::save("Facing", record()));
  enter("Facing");
  ASSERT_TRUE(finishLoading());
  EXPECT_NEAR(player().object().eulerAngles().y, 45, 1e-3f);
  // Pausing writes the world, so the record loaded next holds the yaw taken from the live player
  // rather than the one stored above.
  runtime->setPaused(true);
  auto saved = SerializationManager::Load("Facing");
  ASSERT_TRUE(saved);
  EXPECT_NEAR(saved->playerRotation.y, 45, 1e-3f);
}

TEST_F(Controls, EscapeFreesThePointerAndStopsTimeUntilResumed) {
  play();
  ASSERT_EQ(input().cursorLock, engine::CursorLockMode::Locked);
  pressKey(engine::Key::Escape);
  auto& menu = *PauseMenu::instance;
  EXPECT_TRUE(menu.isOpen());
  EXPECT_TRUE(menu.panel->activeSelf());
  EXPECT_EQ(input().cursorLock, engine::CursorLockMode::None);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  // The look angle is noted after the pause has begun, so a change could only come from the mouse
  // movement that follows.
  float yaw = player().movementHandler->currentMouseLook.x;
  input().mouseMovedBy({100, 0});
  frames(2);
  EXPECT_FLOAT_EQ(player().movementHandler->currentMouseLook.x, yaw);  // the view holds still

  // The handler is raised directly, without a pointer or a click, so this covers what resuming
  // does and not how the button is hit.
  menu.resumeButton->onClick.raise();
  EXPECT_FALSE(menu.panel->activeSelf());
  EXPECT_EQ(input().cursorLock, engine::CursorLockMode::Locked);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(player().LookLocked);
}

// Alt-tabbing away in play is a pause: the panel opens and nothing moves until the player resumes,
// not merely until the window is back.
TEST_F(Controls, LosingFocusPausesAndOnlyResumeStartsTimeAgain) {
  play();
  input().focusChanged(false);
  auto& menu = *PauseMenu::instance;
  EXPECT_TRUE(menu.isOpen());
  EXPECT_TRUE(menu.panel->activeSelf());
  Vec3 at = player().object().position();
  float time = engine::Time::time();
  // Thirty frames pass without focus and thirty more with it back. Time and position must match
  // across both stretches, which shows that regaining focus does not resume by itself.
  frames(30);
  input().focusChanged(true);
  frames(30);
  EXPECT_TRUE(menu.isOpen());
  EXPECT_FLOAT_EQ(engine::Time::time(), time) << "game time stood still";
  EXPECT_EQ(player().object().position(), at);

  menu.resumeButton->onClick.raise();
  frames(5);
  EXPECT_GT(engine::Time::time(), time);
}

// Escape, Settings, the interact row's key, then G: interact is G from then on, in this run and the next,
// and F does nothing any more.
TEST_F(Controls, ABindingChangedInThePauseSettingsMovesTheActionAndSurvivesARestart) {
  play();
  pressKey(engine::Key::Escape);
  auto& menu = *PauseMenu::instance;
  menu.settingsButton->onClick.raise();
  frames(2);
  settingsMenuScript* settings = menu.settings();
  ASSERT_TRUE(settings);
  EXPECT_FALSE(menu.panel->activeSelf()) << "the settings take the panel's place";
  auto* page = settings->object().getInChildren<bindingsPage>(true);
  ASSERT_TRUE(page);
  // The rows are found by the number of their action, so the page must list them in the order of
  // the Action enum.
  engine::Object* row = page->rows->object().child(static_cast<int>(Action::interact));
  auto keyButton = [&] { return row->find("Key"); };
  // The click only puts the page into listening; the next key pressed becomes the binding and ends
  // the listening.
  keyButton()->get<engine::ui::Button>()->onClick.raise();
  frames(1);
  EXPECT_TRUE(page->listening());
  pressKey(engine::Key::G);
  EXPECT_FALSE(page->listening());
  EXPECT_EQ(Bindings::key(Action::interact), engine::Control::key(engine::Key::G));
  EXPECT_EQ(keyButton()->find("Text")->get<engine::ui::Text>()->text, "G");

  // A key bound twice shows on both rows in red, with the other action's name.
  keyButton()->get<engine::ui::Button>()->onClick.raise();
  frames(1);
  // M is the map's key, so giving it to interact makes the two clash. The binding is accepted and
  // both rows are flagged; moving interact back to G below clears the map row's colour to white.
  pressKey(engine::Key::M);
  auto* mapText = page->rows->object().child(static_cast<int>(Action::map))->find("Key/Text")->get<engine::ui::Text>();
  EXPECT_EQ(mapText->color, bindingsPage::conflictColor);
  EXPECT_NE(mapText->text.find("also Interact"), std::string::npos) << mapText->text;
  keyButton()->get<engine::ui::Button>()->onClick.raise();
  frames(1);
  pressKey(engine::Key::G);
  EXPECT_EQ(mapText->color, Color::white());

  // Escape closes one level at a time: the settings go and the pause panel returns, with the game
  // still paused until resume is raised.
  pressKey(engine::Key::Escape);  // back to the panel, then resume
  EXPECT_FALSE(menu.settings());
  EXPECT_TRUE(menu.panel->activeSelf());
  menu.resumeButton->onClick.raise();

  Bindings::reload();  // a new run reads the file
  play();
  engine::Object& body = player().object();
  engine::Object* pickup = catalogueItem("Soda")->copyItem()->generateInteract(body.position() + body.forward() * 2);
  player().firstPersonCamera->lookAt(pickup->position() + Vec3{0, 0.02f, 0});
  frames(2);
  EXPECT_EQ(player().object().find("HUD/InteractKey/Badge/Label")->get<engine::ui::Text>()->text, "G");
  pressKey(engine::Key::F);
  EXPECT_EQ(Inventory::instance->items.size(), 0u) << "F is nothing now";
  pressKey(engine::Key::G);
  // A picked up item may land in the bag or in the first hotbar cell, so both are counted: 1 + 0
  // or 0 + 1 passes, while 0 or 2 fails.
  EXPECT_EQ(Inventory::instance->items.size() + (hotbarItem(0) ? 1 : 0), 1u) << "G picked the soda up";
}

// Inverted, moving the mouse up looks down; the setting is taken up at once, without a restart.
TEST_F(Controls, InvertLookTurnsTheMouseUpsideDown) {
  play();
  auto& look = player().movementHandler->currentMouseLook;
  float before = look.y;
  input().mouseMovedBy({0, 40});
  frames(3);
  float upright = look.y - before;
  EXPECT_GT(upright, 0);
  engine::Preferences::setInt(playerMovementHandler::invertLookPref, 1);
  // The starting angle is read again because the first movement has already shifted it; only the
  // change made by the second one is compared.
  before = look.y;
  input().mouseMovedBy({0, 40});
  frames(3);
  // The same 40 units must now turn the view the other way by about as much, within 35 percent. If
  // the first move gave 10, anything from -13.5 to -6.5 passes.
  EXPECT_NEAR(look.y - before, -upright, std::abs(upright) * 0.35f);
}

// The field of view chosen in the settings reaches the camera, and aiming zooms by the same share.
TEST_F(Controls, TheFieldOfViewReachesTheCameraAndScalesTheAimZoom) {
  play();
  auto& weapon = *player().get<weaponScript>();
  auto& camera = *weapon.playerCam_Component;
  EXPECT_NEAR(camera.fieldOfView, weaponScript::defaultFieldOfView, 0.5f);
  engine::Preferences::setFloat(weaponScript::fieldOfViewPref, 105);
  // The camera takes some frames to settle on a new field of view, so the checks wait forty frames
  // and allow half a degree.
  frames(40);
  EXPECT_NEAR(camera.fieldOfView, 105, 0.5f);
  weapon.isAiming = true;
  frames(40);
  // The aim angle is multiplied by the chosen angle over the default one. Were the choice 1.5
  // times the default, the aimed view would be 1.5 times aimFov too, which keeps the zoom ratio
  // the same.
  EXPECT_NEAR(camera.fieldOfView, weapon.aimFov * 105 / weaponScript::defaultFieldOfView, 0.5f);
  weapon.isAiming = false;
}

// A hit from behind marks the bottom of the ring, one from ahead the top; starving marks nothing.
TEST_F(Controls, TheHudPointsToWhereAHitCameFrom) {
  play();
  auto* mark = player().get<HitDirection>()->marker.get();
  engine::Object& body = player().object();
  // Damage whose source is the player's own position gives no direction to point in, which is how
  // hunger reports itself.
  player().takeDamage(1, body.position());
  frames(1);
  EXPECT_FALSE(mark->object().activeSelf()) << "hunger has no direction";
  player().takeDamage(1, body.position() - body.forward() * 3);
  frames(1);
  EXPECT_TRUE(mark->object().activeSelf());
  EXPECT_LT(mark->anchoredPosition.y, -100) << "behind";
  // Three units ahead and half a unit to the right is about 9.5 degrees off straight ahead, so the
  // mark sits near the top of the ring and slightly right of its middle. Positive y is up here.
  player().takeDamage(1, body.position() + body.forward() * 3 + body.right() * 0.5f);
  frames(1);
  EXPECT_GT(mark->anchoredPosition.y, 100) << "ahead";
  EXPECT_GT(mark->anchoredPosition.x, 0) << "a little to the right";
  frames(80);
  EXPECT_FALSE(mark->object().activeSelf()) << "and it fades";
}

// Pausing writes the world; the HUD says so while it happens, then the note goes.
TEST_F(Controls, TheHudShowsWhenTheWorldIsBeingSaved) {
  play();
  engine::Object* badge = player().object().find("HUD/Saving");
  frames(1);
  EXPECT_FALSE(badge->activeSelf());
  SaveLoadManager::instance->updateSave();
  // One frame after the save is asked for, the note must already be visible. It stays up for a
  // while on its own and has to be gone a hundred frames later.
  frames(1);
  EXPECT_TRUE(badge->activeSelf());
  frames(100);
  EXPECT_FALSE(badge->activeSelf());
}

TEST_F(Controls, DamageSoundsBleedsAndShakes) {
  play();
  player().takeDamage(10, {});
  frames(1);
  EXPECT_EQ(player().bloodAnim->currentState(), "Show");
  EXPECT_EQ(player().cameraAnim->currentState(), "Shake");
  // blood at the screen's edges, laid on by the renderer (its look is in the range's screenshot test),
  // fading out
  const engine::RenderSettings& look = runtime->service<engine::RenderSystem>().settings;
  EXPECT_GT(look.edgeFlash.a, 0.3f);
  EXPECT_GT(look.edgeFlash.r, look.edgeFlash.g + 0.5f) << "red";
  frames(90);
  // The fade must end at exactly zero, not just close to it.
  EXPECT_EQ(look.edgeFlash.a, 0);
}

TEST_F(Controls, TheTouchSchemeIsASettingAndShowsItsButtons) {
  play();
  EXPECT_FALSE(player().defaultAndroidCanvas->activeSelf());
  EXPECT_FALSE(player().movementHandler->androidControls);

  // The setting is stored before the world is entered a second time, and the new player picks it
  // up there. The first play shows the state without it.
  engine::Preferences::setInt(touchControlsPref, 1);
  play();
  EXPECT_TRUE(player().movementHandler->androidControls);
  EXPECT_TRUE(player().defaultAndroidCanvas->activeSelf());
  engine::Preferences::deleteKey(touchControlsPref);
}

// In desktop play the pointer is locked; Tab frees it without covering anything, and the mouse then reaches
// the creative panels and the touch buttons the setting shows, while moving it turns nothing.
TEST_F(Controls, TabFreesThePointerForTheCreativePanelsAndTheTouchButtons) {
  engine::Preferences::setInt(showTouchControlsPref, 1);
  enter("Creative");
  // The record exists once enter returns, and loading is finished only afterwards, so the flag has
  // to be set between the two for the world to come up in creative mode.
  record().creativeMode = true;
  ASSERT_TRUE(finishLoading());
  auto* hint = player().object().find("HUD/PointerHint");
  ASSERT_TRUE(hint && hint->activeSelf()) << "the key is named on screen";
  EXPECT_NE(hint->get<engine::ui::Text>()->text.find("Tab"), std::string::npos);
  pressKey(engine::Key::Tab);
  EXPECT_EQ(input().cursorLock, engine::CursorLockMode::None);
  EXPECT_TRUE(input().cursorVisible);
  EXPECT_FALSE(player().LookLocked);
  // Clicks as a player would: the pointer moves to the middle of the target's corners on screen,
  // then the button goes down and up. Each step gets a frame of its own, so the interface sees the
  // pointer arrive before the press and the press before the release.
  auto clickAt = [&](engine::Object& target) {
    Vec2 at = engine::ui::bounds(target.get<engine::ui::RectTransform>()->screenCorners()).center();
    input().mouseMovedTo(at);
    frame();
    input().mouseButtonChanged(0, true);
    frame();
    input().mouseButtonChanged(0, false);
    frame();
  };
  // The yaw is noted before the pointer travels to the button, since that movement would turn the
  // view if the pointer were still locked.
  float yaw = player().object().eulerAngles().y;
  clickAt(*player().object().find("HUD/TouchControls/Jump"));
  EXPECT_FLOAT_EQ(player().object().eulerAngles().y, yaw) << "the free pointer turned the view";
  EXPECT_FALSE(player().attacking) << "a click on a button is no punch";
  clickAt(*player().object().find("HUD/TouchControls/Fire"));
  EXPECT_TRUE(player().attacking) << "the touch fire button punches";
  frames(40);

  engine::Object* panels = nullptr;
  for (auto* handler : runtime->findAll<creativeModeHandler>()) panels = handler->consoleTabs.get();
  ASSERT_TRUE(panels && panels->childCount() > 0);
  auto* menu = panels->child(0)->get<consoleMenuPanel>();
  ASSERT_TRUE(menu && menu->menuTab);
  clickAt(*panels->child(0));
  EXPECT_TRUE(menu->menuTab->activeSelf()) << "the panel opened its menu";
  // Tab alone cannot lock the pointer while a menu is open. Closing the menu does so, with no
  // further key press.
  pressKey(engine::Key::Tab);
  EXPECT_EQ(input().cursorLock, engine::CursorLockMode::None) << "the open menu keeps the pointer";
  menu->_onPress();
  EXPECT_EQ(input().cursorLock, engine::CursorLockMode::Locked) << "closing the menu takes the pointer back";
  // The pointer is locked at this point, so the first Tab frees it and the second locks it again.
  pressKey(engine::Key::Tab);
  pressKey(engine::Key::Tab);
  EXPECT_EQ(input().cursorLock, engine::CursorLockMode::Locked) << "Tab again takes the pointer back";
  EXPECT_NE(hint->get<engine::ui::Text>()->text.find("pointer"), std::string::npos);
  engine::Preferences::deleteKey(showTouchControlsPref);
}

// A stored zero would leave the mouse without effect, so it is read as 2. Other values pass
// through, as 3.5 shows. Each value is stored before play, so a newly entered world reads it.
TEST_F(Controls, SensitivityStoredAsZeroMeansTwo) {
  engine::Preferences::setFloat(playerMovementHandler::sensitivityPref, 0);
  play();
  EXPECT_FLOAT_EQ(player().movementHandler->sensitivity, 2);
  engine::Preferences::setFloat(playerMovementHandler::sensitivityPref, 3.5f);
  play();
  EXPECT_FLOAT_EQ(player().movementHandler->sensitivity, 3.5f);
}

}  // namespace
