/*
 * Drives the main menu through clicks, keys, a gamepad and stored preferences, and reads the
 * outcome from MenuManager's mode, from which screens are shown and from the engine's services.
 * The scene has to be opened before menu() is used, since that follows MenuManager::instance.
 * Input and preferences are set first where the test is about what opening does with them. One
 * test goes beyond the main menu and measures the buttons of the Play and Options scenes too, at
 * several screen sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include "engine/app/crash_report.h"
#include "engine/audio/audio_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "frontend_fixture.h"
#include "game/frontend/menu_manager.h"
#include "game/frontend/menu_navigation.h"

namespace {

using testing_support::FrontEnd;

class MainMenu : public FrontEnd {
 protected:
  MenuManager& menu() { return *MenuManager::instance; }
  std::string scene() { return engine::Runtime::current().service<engine::SceneManager>().activeSceneName(); }
};

TEST_F(MainMenu, OpensOnTheMainScreenWithAFreePointer) {
  // Locked beforehand, so the check on the pointer fails unless opening the menu frees it.
  engine::Runtime::current().service<engine::Input>().cursorLock = engine::CursorLockMode::Locked;
  open("MainMenu");
  EXPECT_EQ(menu().mode, MenuManager::screenModes::main);
  EXPECT_TRUE(shown("MainMenu/MenuCanvas/MainScreen"));
  EXPECT_FALSE(shown("MainMenu/MenuCanvas/CharacterScreen"));
  EXPECT_FALSE(shown("MainMenu/MenuCanvas/Loading"));
  EXPECT_EQ(engine::Runtime::current().service<engine::Input>().cursorLock, engine::CursorLockMode::None);
  EXPECT_TRUE(engine::Runtime::current().service<engine::Input>().cursorVisible);
}

TEST_F(MainMenu, ButtonsLeadToEachScreenAndBack) {
  open("MainMenu");
  click("MainMenu/MenuCanvas/MainScreen/Character");
  EXPECT_EQ(menu().mode, MenuManager::screenModes::character);
  EXPECT_TRUE(shown("MainMenu/MenuCanvas/CharacterScreen"));
  EXPECT_FALSE(shown("MainMenu/MenuCanvas/MainScreen"));
  click("MainMenu/MenuCanvas/CharacterScreen/Back");
  EXPECT_TRUE(shown("MainMenu/MenuCanvas/MainScreen"));

  click("MainMenu/MenuCanvas/MainScreen/Settings");
  // A change of scene is given a frame to take effect before the scene is read; the change of
  // screen above stays within the menu and is checked straight after the click.
  frames(1);
  EXPECT_EQ(scene(), "Options");
  EXPECT_EQ(engine::Runtime::current().service<engine::SceneManager>().activeSceneIndex(), 2);
  click("Options/Canvas/Back");
  frames(1);
  EXPECT_EQ(scene(), "MainMenu");

  click("MainMenu/MenuCanvas/MainScreen/Play");
  frames(1);
  EXPECT_EQ(engine::Runtime::current().service<engine::SceneManager>().activeSceneIndex(), 3);
  click("Play/Canvas/Main/Back");
  frames(1);
  EXPECT_EQ(scene(), "MainMenu");

  click("MainMenu/MenuCanvas/MainScreen/Exit");
  EXPECT_TRUE(engine::Application::quitRequested());
  // The quit request sits behind static calls and would outlive this test, so it is withdrawn.
  engine::Application::cancelQuit();
}

TEST_F(MainMenu, KeysMoveTheSelectionPressItAndEscapeGoesBack) {
  open("MainMenu");
  auto& nav = get<MenuNavigation>("MainMenu/MenuCanvas/MainScreen");
  // Nothing is selected at first, so the first Down lands on the first button and not on the
  // second.
  EXPECT_EQ(nav.selected(), nullptr);
  press(engine::Key::DownArrow);
  EXPECT_EQ(nav.selected(), &get<engine::ui::Button>("MainMenu/MenuCanvas/MainScreen/Play"));
  press(engine::Key::UpArrow);  // wraps round to the last
  EXPECT_EQ(nav.selected(), &get<engine::ui::Button>("MainMenu/MenuCanvas/MainScreen/Exit"));
  // Tab steps forward as Down does: from Exit it wraps to Play, then goes to Join, then to
  // Character, which Return presses.
  press(engine::Key::Tab);
  press(engine::Key::Tab);
  press(engine::Key::Tab);
  press(engine::Key::Return);
  EXPECT_EQ(menu().mode, MenuManager::screenModes::character);
  press(engine::Key::Escape);
  EXPECT_EQ(menu().mode, MenuManager::screenModes::main);
  press(engine::Key::Escape);  // nowhere further back from the main screen
  EXPECT_EQ(menu().mode, MenuManager::screenModes::main);
}

TEST_F(MainMenu, AGamepadChoosesWithTheDpadOrStickPressesWithSouthAndGoesBackWithEast) {
  open("MainMenu");
  auto& input = engine::Runtime::current().service<engine::Input>();
  input.gamepadConnectedChanged(true);
  // One frame runs with the button down and one with it up, so the menu sees both changes and two
  // taps of the same button count as two.
  auto tap = [&](engine::GamepadButton b) {
    input.gamepadButtonChanged(b, true);
    frames(1);
    input.gamepadButtonChanged(b, false);
    frames(1);
  };
  auto& nav = get<MenuNavigation>("MainMenu/MenuCanvas/MainScreen");
  tap(engine::GamepadButton::DpadDown);
  EXPECT_EQ(nav.selected(), &get<engine::ui::Button>("MainMenu/MenuCanvas/MainScreen/Play"));
  tap(engine::GamepadButton::DpadDown);
  EXPECT_EQ(nav.selected(), &get<engine::ui::Button>("MainMenu/MenuCanvas/MainScreen/Join"));
  // The stick steps once per push past half way, however long it is held.
  input.gamepadAxisMoved(engine::GamepadAxis::LeftY, -0.9f);
  // Five frames at -0.9, which is downwards, move the selection once, from Join to Character; a
  // step for each frame would have carried it further.
  frames(5);
  input.gamepadAxisMoved(engine::GamepadAxis::LeftY, 0);
  frames(1);
  EXPECT_EQ(nav.selected(), &get<engine::ui::Button>("MainMenu/MenuCanvas/MainScreen/Character"));
  tap(engine::GamepadButton::South);
  EXPECT_EQ(menu().mode, MenuManager::screenModes::character);
  tap(engine::GamepadButton::East);
  EXPECT_EQ(menu().mode, MenuManager::screenModes::main);
}

TEST_F(MainMenu, ModesShowTheirScreens) {
  open("MainMenu");
  // The mode is set directly here. Switching has to hide the other screens as well as show its
  // own.
  menu().switchMode(MenuManager::screenModes::loading);
  EXPECT_TRUE(shown("MainMenu/MenuCanvas/Loading"));
  EXPECT_FALSE(shown("MainMenu/MenuCanvas/MainScreen"));
  EXPECT_FALSE(shown("MainMenu/MenuCanvas/CharacterScreen"));
  menu().switchMode(MenuManager::screenModes::main);
  EXPECT_TRUE(shown("MainMenu/MenuCanvas/MainScreen"));
}

TEST_F(MainMenu, AppliesTheStoredVolumeAndTier) {
  engine::Preferences::setFloat("masterVolume", 0.1f);
  engine::Preferences::setInt("gfxTier", 2);
  open("MainMenu");
  float db = 0;
  ASSERT_TRUE(runtime->service<engine::AudioSystem>().masterMixer().getFloat("Volume", db));
  // The preference is a linear level and the mixer works in decibels: 20 * log10(0.1) = -20.
  EXPECT_NEAR(db, -20, 1e-3);
  EXPECT_EQ(runtime->service<engine::RenderSystem>().settings.qualityLevel, 2);

  engine::Preferences::setFloat("masterVolume", 0);
  open("MainMenu");
  runtime->service<engine::AudioSystem>().masterMixer().getFloat("Volume", db);
  // The logarithm of 0 is minus infinity, and the mixer must be given just that, not some low but
  // finite level.
  EXPECT_TRUE(std::isinf(db) && db < 0) << "a stored 0 is silence";
}

TEST_F(MainMenu, AVolumeNeverStoredPlaysAtFullLevel) {
  open("MainMenu");
  // Starts away from the expected 0, so a getFloat that left it untouched would fail the check.
  float db = -1;
  runtime->service<engine::AudioSystem>().masterMixer().getFloat("Volume", db);
  EXPECT_EQ(db, 0);
  EXPECT_EQ(runtime->service<engine::RenderSystem>().settings.qualityLevel, 0);
}

// The menus are laid out for 720 lines and scale with the screen height: on a phone's 1920x1080, or a wider
// 2340x1080, every button stays on the screen and grows with it.
TEST_F(MainMenu, ScreensScaleToOtherSizesAndKeepEveryButtonOnScreen) {
  struct Size {
    int w, h;
  };
  for (std::string scene : {"MainMenu", "Play", "Options"}) {
    open(scene);
    // Filled at the first size and read at the later ones, so 1280x720 must stay first in the
    // list: a button not yet in the map would be compared with 0.
    std::map<const engine::ui::Button*, float> heightAt720;
    for (Size size : {Size{1280, 720}, Size{1920, 1080}, Size{2340, 1080}}) {
      engine::Runtime::current().service<engine::Input>().setScreenSize(size.w, size.h);
      // Laid out by hand, so the corners read below already fit the new size without a frame being
      // run.
      runtime->service<engine::ui::UiSystem>().layout();
      // Only the height sets the scale: 1080 / 720 = 1.5 for both larger sizes, however wide they
      // are. A button 40 high at 720 must then be 60 high, give or take 2 percent, which is 1.2.
      float scale = static_cast<float>(size.h) / 720;
      for (engine::ui::Button* b : runtime->findAll<engine::ui::Button>()) {
        if (b->object().root()->name() == "DeveloperConsole") continue;
        engine::ui::Rect r = engine::ui::bounds(b->get<engine::ui::RectTransform>()->screenCorners());
        // A list's rows scrolled out of its view are clipped until scrolled back; the view itself is checked.
        if (auto* list = b->object().getInParent<engine::ui::ScrollRect>()) {
          engine::ui::Rect view = engine::ui::bounds(list->get<engine::ui::RectTransform>()->screenCorners());
          // A row that is only partly outside the view, above or below, is passed over as well.
          if (r.y < view.y || r.y + r.height > view.y + view.height) continue;
        }
        // Half a unit of slack on each side keeps small rounding in the corners from failing the
        // test.
        EXPECT_GE(r.x, -0.5f) << scene << " " << b->object().name() << " at " << size.w;
        EXPECT_LE(r.x + r.width, static_cast<float>(size.w) + 0.5f) << scene << " " << b->object().name();
        EXPECT_GE(r.y, -0.5f) << scene << " " << b->object().name();
        EXPECT_LE(r.y + r.height, static_cast<float>(size.h) + 0.5f) << scene << " " << b->object().name();
        if (size.h == 720) heightAt720[b] = r.height;
        else EXPECT_NEAR(r.height, heightAt720[b] * scale, 0.02f * heightAt720[b] * scale) << b->object().name();
        // The least height grows with the screen: 30 at 720 lines, 45 at 1080.
        EXPECT_GE(r.height, 30 * scale) << "large enough to press: " << b->object().name();
      }
    }
    // The input service carries on from one scene to the next, so the size is put back before
    // another is opened.
    engine::Runtime::current().service<engine::Input>().setScreenSize(1280, 720);
  }
}

// A crash the last run left is named on the main menu, with where its report is; once told, never again.
TEST_F(MainMenu, TheMenuSaysWhereTheLastCrashsReportIs) {
  testing_support::TempDir logs;
  std::ofstream(logs.path + "/crash-2027-01-02-230000.txt") << "report";
  // Asked before the menu opens and again at the end: the same call goes from a report to none,
  // which shows that it was the notice that used it up.
  ASSERT_TRUE(engine::CrashReport::untold(logs.path));
  open("MainMenu");
  auto& notice = get<engine::ui::Text>("MainMenu/MenuCanvas/MainScreen/CrashNotice");
  EXPECT_TRUE(notice.object().activeSelf());
  EXPECT_NE(notice.text.find(logs.path + "/crash-2027-01-02-230000.txt"), std::string::npos) << notice.text;
  EXPECT_FALSE(engine::CrashReport::untold(logs.path)) << "told once";
}

}  // namespace
