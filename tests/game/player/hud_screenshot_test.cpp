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
  Pixel fire = pic.at(1130, 540), jump = pic.at(1200, 410), beside = pic.at(1200, 490), base = pic.at(160, 560),
        away = pic.at(400, 560);
  EXPECT_TRUE(fireRed(fire)) << "fire button " << fire;
  EXPECT_GT(brightness(jump), brightness(beside) + 60) << "jump button " << jump << " beside " << beside;
  EXPECT_GT(brightness(base), brightness(away) + 60) << "joystick under the finger " << base << " away " << away;
  Pixel health = pic.at(190, 609);
  EXPECT_GT(health.r, health.g + 100) << "bars stay " << health;
}

TEST_F(PlayerScreens, EscapeOpensThePausePanel) {
  Picture pic(shoot("pause", 70, "60 press Escape\n61 release Escape\n")), playing(shoot("playing", 70));
  ASSERT_TRUE(pic.loaded() && playing.loaded());
  Pixel resume = pic.at(490, 319), dimmed = pic.at(900, 560), lit = playing.at(900, 560);
  EXPECT_GT(resume.b, resume.r + 40) << "resume button " << resume;
  EXPECT_LT(brightness(dimmed) * 2, brightness(lit)) << "the world dimmed behind it " << dimmed << ", not " << lit;
}

// The window loses focus mid-walk: the panel comes up and the world behind it stands still, the same
// picture half a second apart.
TEST_F(PlayerScreens, LosingFocusShowsThePausePanelOverAFrozenWorld) {
  fs::path early = shots / "focus-lost-early.png";
  Picture pic(shoot("focus-lost", 80,
                    "55 press W\n60 focus lost\n62 focus gained\n70 screenshot " + early.string() + "\n"));
  Picture first(early);
  ASSERT_TRUE(pic.loaded() && first.loaded());
  Pixel resume = pic.at(490, 319);
  EXPECT_GT(resume.b, resume.r + 40) << "resume button " << resume;
  int changed = 0;
  for (int y = 20; y < 700; y += 20)
    for (int x = 700; x < 1260; x += 20)
      if (brightness(pic.exact(x, y)) != brightness(first.exact(x, y))) ++changed;
  EXPECT_EQ(changed, 0) << "the world behind the panel moved";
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
