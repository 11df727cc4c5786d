#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/application.h"
#include "game/persistence/save_data.h"
#include "game/persistence/serialization_manager.h"
#include "support/picture.h"
#include "support/process.h"
#include "support/temp_dir.h"

// The player's screens as a player meets them, in a 1280x720 window on a virtual display: the HUD on
// foot in the desktop and the touch scheme, a punch, the pause panel, and the death screen after starving.
// The pictures stay in the build folder (screenshots/player/) for a person to look at.

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

class PlayerScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no display to draw on";
    fs::create_directories(shots);
  }
  // Plays the world for some frames with an input script and returns the last picture's file.
  // Long frames keep the runs short: at 0.05 s the loading takes about 46 of them.
  fs::path shoot(const std::string& name, int frames, const std::string& script = "", const std::string& flags = "",
                 float frameTime = 0.05f) {
    fs::path shot = shots / (name + ".png"), input = fs::path(dir.path) / (name + ".txt");
    std::ofstream(input) << script;
    Outcome o = run(underXvfb(std::string(ASHGROVE_EXE) + " --world Meadow --seed 1 --frame-time " + std::to_string(frameTime) + " --frames " +
                              std::to_string(frames) + " --screenshot " + shot.string() + " --data-dir " + dir.path +
                              " --input-script " + input.string() + " " + flags));
    EXPECT_EQ(o.exitCode, 0) << o.output;
    return shot;
  }
  static bool white(Pixel p) { return p.r > 215 && p.g > 215 && p.b > 215; }
  static bool fireRed(Pixel p) { return p.r > p.g + 40; }
  static int brightness(Pixel p) { return p.r + p.g + p.b; }
  static bool skin(Pixel p) { return p.r > p.g + 10 && p.g > p.b && p.r > p.b + 20; }

  TempDir dir;
  fs::path shots = fs::path(ASHGROVE_BINARY_DIR) / "screenshots" / "player";
};

TEST_F(PlayerScreens, DesktopHudShowsFiveBarsReticleAndHotbarWithoutTouchButtons) {
  Picture pic(shoot("hud-desktop", 70));
  ASSERT_TRUE(pic.loaded());
  Pixel health = pic.at(190, 609), food = pic.at(190, 631), water = pic.at(190, 653), infection = pic.at(190, 675),
        stamina = pic.at(190, 697);
  EXPECT_GT(health.r, health.g + 100) << "health " << health;
  EXPECT_GT(food.r, food.b + 100) << "food " << food;
  EXPECT_GT(water.b, water.r + 100) << "water " << water;
  EXPECT_GT(infection.g, infection.r + 60) << "infection " << infection;
  EXPECT_GT(stamina.r + stamina.g + stamina.b, 600) << "stamina " << stamina;
  Pixel slot = pic.at(605, 665);
  EXPECT_LT(slot.r + slot.g + slot.b, 150) << "an empty hotbar cell is dark, not a white square " << slot;
  EXPECT_TRUE(pic.any(626, 346, 654, 374, white)) << "the reticle's white lines in the middle";
  EXPECT_FALSE(pic.any(1110, 520, 1150, 560, fireRed)) << "no fire button in the desktop scheme";
  Pixel fist = pic.at(940, 630);
  EXPECT_TRUE(skin(fist)) << "the right fist at rest, lower right " << fist;
}

TEST_F(PlayerScreens, AClickPunchesAndTheFistComesForward) {
  Picture pic(shoot("punch", 63, "60 button 0 down\n61 button 0 up\n"));
  ASSERT_TRUE(pic.loaded());
  // Either hand may throw it; both rest far to the sides, below this box.
  EXPECT_TRUE(pic.any(400, 440, 860, 590, skin)) << "a fist thrown towards the crosshair";
}

TEST_F(PlayerScreens, TouchHudShowsTheButtonsAndTheJoystickUnderTheFinger) {
  Picture pic(shoot("hud-touch", 70, "60 touch begin 1 200 200\n62 touch move 1 260 260\n", "--touch"));
  ASSERT_TRUE(pic.loaded());
  Pixel fire = pic.at(1130, 540), besideFire = pic.at(1100, 540), jump = pic.at(1200, 410), beside = pic.at(1200, 490),
        base = pic.at(160, 560), away = pic.at(400, 560);
  // The button is see-through, so it is judged against the view just beside it.
  EXPECT_GT(fire.r - fire.g, besideFire.r - besideFire.g + 40) << "fire button " << fire << " beside " << besideFire;
  EXPECT_GT(brightness(jump), brightness(beside) + 60) << "jump button " << jump << " beside " << beside;
  EXPECT_GT(brightness(base), brightness(away) + 60) << "joystick under the finger " << base << " away " << away;
  Pixel health = pic.at(190, 609);
  EXPECT_GT(health.r, health.g + 100) << "bars stay " << health;
}

// With a gun in hand the plain reticle makes way for the gun's own, and the touch scheme offers RELOAD;
// with empty hands there is nothing to reload.
TEST_F(PlayerScreens, AHeldGunHidesThePlainReticleAndShowsTheReloadButton) {
  engine::Application::setPersistentDataPath(dir.path);
  auto magazine = std::make_shared<MagItemData>();
  magazine->id = "Rifle Magazine.ID:2";
  magazine->title = "Rifle Magazine";
  magazine->type = "MagazineItem";
  magazine->currentAmmo = 30;
  auto rifle = std::make_shared<FirearmItemData>();
  rifle->id = "Rifle.ID:1";
  rifle->title = "Rifle";
  rifle->type = "FirearmItem";
  rifle->magItem = magazine;
  SaveData armed;
  armed.saveName = "Meadow";
  armed.hotbarItems = ItemList{rifle, nullptr};
  armed.equippedItem = rifle;
  ASSERT_TRUE(SerializationManager::save("Meadow", armed));
  Picture gun(shoot("hud-gun-touch", 70, "", "--touch"));
  fs::remove(fs::path(dir.path) / "savegame" / "Meadow.save");
  Picture empty(shoot("hud-empty-touch", 70, "", "--touch"));
  ASSERT_TRUE(gun.loaded() && empty.loaded());
  EXPECT_FALSE(gun.any(636, 356, 644, 364, white)) << "the plain reticle's middle, under the gun's spread marks";
  EXPECT_TRUE(empty.any(626, 346, 654, 374, white)) << "the plain reticle with empty hands";
  Pixel reload = gun.at(910, 540), noReload = empty.at(910, 540);
  EXPECT_GT(brightness(reload), brightness(noReload) + 60) << "RELOAD " << reload << " against " << noReload;
}

TEST_F(PlayerScreens, EscapeOpensThePausePanel) {
  Picture pic(shoot("pause", 70, "60 press Escape\n61 release Escape\n")), playing(shoot("playing", 70));
  ASSERT_TRUE(pic.loaded() && playing.loaded());
  Pixel resume = pic.at(490, 319), dimmed = pic.at(900, 560), lit = playing.at(900, 560);
  EXPECT_GT(resume.b, resume.r + 40) << "resume button " << resume;
  EXPECT_LT(brightness(dimmed) * 2, brightness(lit)) << "the world dimmed behind it " << dimmed << ", not " << lit;
}

TEST_F(PlayerScreens, StarvingShowsTheDeathScreenWithItsThreeChoices) {
  engine::Application::setPersistentDataPath(dir.path);
  SaveData dying;
  dying.saveName = "Meadow";
  dying.health = 5;
  dying.thirst = 0;
  ASSERT_TRUE(SerializationManager::save("Meadow", dying));
  Picture pic(shoot("death", 95, "", "", 0.1f));  // thirst costs the last 5 health 6 s after the spawn
  ASSERT_TRUE(pic.loaded());
  Pixel backdrop = pic.at(150, 150), reset = pic.at(490, 330), revive = pic.at(490, 400), menu = pic.at(490, 470);
  EXPECT_GT(backdrop.r, backdrop.g + 20) << "dark red backdrop " << backdrop;
  EXPECT_GT(revive.g, revive.r + 40) << "revive button " << revive;
  EXPECT_NEAR(reset.r, reset.b, 20) << "reset button " << reset;
  EXPECT_NEAR(menu.r, menu.b, 20) << "menu button " << menu;
}

}  // namespace
