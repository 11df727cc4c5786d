#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/application.h"
#include "common/vec.h"
#include "game/persistence/save_data.h"
#include "game/persistence/serialization_manager.h"
#include "support/picture.h"
#include "support/process.h"
#include "support/temp_dir.h"

// The player's screens as a player meets them, in a 1280x720 window on a virtual display: the HUD on
// foot in the desktop and the touch scheme, a punch, the pause panel, the death screen after starving,
// the first hint with the numbers on the bars, the map's legend, a refused placement with its reason,
// the speedometer, and the lake from a swimmer's eyes.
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
  // Long frames keep the runs short: at 0.05 s the loading takes about 83 of them.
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
  // A world record of the meadow with the player placed, facing north; shoot() plays it.
  SaveData& world(Vec3 at) {
    engine::Application::setPersistentDataPath(dir.path);
    saved = std::make_shared<SaveData>();
    saved->saveName = "Meadow";
    saved->playerPosition = at;
    saved->inventoryItems.emplace();
    saved->hotbarItems.emplace(2);
    saved->allVehicles.emplace();
    return *saved;
  }
  void keep() { ASSERT_TRUE(SerializationManager::save("Meadow", *saved)); }
  static bool white(Pixel p) { return p.r > 215 && p.g > 215 && p.b > 215; }
  static bool light(Pixel p) { return p.r > 170 && p.g > 170 && p.b > 170; }
  static bool fireRed(Pixel p) { return p.r > p.g + 40; }
  static int brightness(Pixel p) { return p.r + p.g + p.b; }
  static bool skin(Pixel p) { return p.r > p.g + 10 && p.g > p.b && p.r > p.b + 20; }

  TempDir dir;
  std::shared_ptr<SaveData> saved;
  // All the tests write into this one folder, so each needs its own picture name or it would
  // overwrite another's.
  fs::path shots = fs::path(ASHGROVE_BINARY_DIR) / "screenshots" / "player";
};

TEST_F(PlayerScreens, DesktopHudShowsFiveBarsReticleAndHotbarWithoutTouchButtons) {
  Picture pic(shoot("hud-desktop", 107));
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
  Picture pic(shoot("punch", 100, "97 button 0 down\n98 button 0 up\n"));
  ASSERT_TRUE(pic.loaded());
  // Either hand may throw it; both rest far to the sides, below this box.
  EXPECT_TRUE(pic.any(400, 440, 860, 590, skin)) << "a fist thrown towards the crosshair";
}

TEST_F(PlayerScreens, TouchHudShowsTheButtonsAndTheJoystickUnderTheFinger) {
  Picture pic(shoot("hud-touch", 107, "97 touch begin 1 200 200\n99 touch move 1 260 260\n", "--touch"));
  ASSERT_TRUE(pic.loaded());
  Pixel fire = pic.at(1130, 540), jump = pic.at(1200, 410), beside = pic.at(1200, 490), base = pic.at(160, 560),
        away = pic.at(400, 560);
  // The button is see-through: redder than the world just beside it, whatever the world shows there.
  Pixel besideFire = pic.at(1095, 540);
  EXPECT_GT(fire.r - fire.g, besideFire.r - besideFire.g + 30) << "fire button " << fire << " beside " << besideFire;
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
  Picture gun(shoot("hud-gun-touch", 107, "", "--touch"));
  fs::remove(fs::path(dir.path) / "savegame" / "Meadow.save");
  Picture empty(shoot("hud-empty-touch", 107, "", "--touch"));
  ASSERT_TRUE(gun.loaded() && empty.loaded());
  EXPECT_FALSE(gun.any(636, 356, 644, 364, white)) << "the plain reticle's middle, under the gun's spread marks";
  EXPECT_TRUE(empty.any(626, 346, 654, 374, white)) << "the plain reticle with empty hands";
  Pixel reload = gun.at(910, 540), noReload = empty.at(910, 540);
  EXPECT_GT(brightness(reload), brightness(noReload) + 60) << "RELOAD " << reload << " against " << noReload;
}

TEST_F(PlayerScreens, EscapeOpensThePausePanel) {
  Picture pic(shoot("pause", 107, "97 press Escape\n98 release Escape\n")), playing(shoot("playing", 107));
  ASSERT_TRUE(pic.loaded() && playing.loaded());
  Pixel resume = pic.at(490, 319), dimmed = pic.at(900, 560), lit = playing.at(900, 560);
  EXPECT_GT(resume.b, resume.r + 40) << "resume button " << resume;
  EXPECT_LT(brightness(dimmed) * 2, brightness(lit)) << "the world dimmed behind it " << dimmed << ", not " << lit;
}

// The window loses focus mid-walk: the panel comes up and the world behind it stands still, the same
// picture half a second apart.
TEST_F(PlayerScreens, LosingFocusShowsThePausePanelOverAFrozenWorld) {
  fs::path early = shots / "focus-lost-early.png";
  Picture pic(shoot("focus-lost", 117,
                    "92 press W\n97 focus lost\n99 focus gained\n107 screenshot " + early.string() + "\n"));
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
  Picture pic(shoot("death", 132, "", "", 0.1f));  // thirst costs the last 5 health 6 s after the spawn
  ASSERT_TRUE(pic.loaded());
  Pixel backdrop = pic.at(150, 150), reset = pic.at(490, 330), revive = pic.at(490, 400), menu = pic.at(490, 470);
  EXPECT_GT(backdrop.r, backdrop.g + 20) << "dark red backdrop " << backdrop;
  EXPECT_GT(revive.g, revive.r + 40) << "revive button " << revive;
  EXPECT_NEAR(reset.r, reset.b, 20) << "reset button " << reset;
  EXPECT_NEAR(menu.r, menu.b, 20) << "menu button " << menu;
}

TEST_F(PlayerScreens, TheFirstHintAndTheNumbersOnTheBars) {
  Picture pic(shoot("first-hint", 107));
  ASSERT_TRUE(pic.loaded());
  auto hintYellow = [](Pixel p) { return p.r > 200 && p.g > 180 && p.b < 170; };
  EXPECT_LT(brightness(pic.at(30, 30)), 200) << "the hint's dark panel at the top left " << pic.at(30, 30);
  EXPECT_TRUE(pic.any(100, 20, 420, 55, hintYellow)) << "with its words";
  Pixel sky = pic.at(640, 40);
  EXPECT_GT(sky.b, sky.r + 30) << "the middle of the sky stays clear " << sky;
  for (int y : {609, 631, 653, 675, 697}) EXPECT_TRUE(pic.any(286, y - 7, 320, y + 7, light)) << "a number beside the bar at " << y;
}

TEST_F(PlayerScreens, AnAxeSwingCrossesTheMiddleOfTheView) {
  auto axe = std::make_shared<itemData>();
  axe->type = "WeaponItem";
  axe->title = "Fire Axe";
  axe->id = "Fire Axe-1";
  world({31, 23.2f, -51.2f}).hotbarItems->at(0) = axe;
  saved->equippedItem = axe;
  keep();
  // the strike is 0.3 s into the swing: six frames after the click
  Picture resting(shoot("axe-rest", 99)), swinging(shoot("axe-swing", 104, "98 button 0 down\n99 button 0 up\n"));
  ASSERT_TRUE(resting.loaded() && swinging.loaded());
  auto axeRed = [](Pixel p) { return p.r > 90 && p.g < 50 && p.b < 50; };
  EXPECT_FALSE(resting.any(340, 150, 720, 600, axeRed)) << "at rest the axe's head is off to the right";
  EXPECT_TRUE(swinging.any(340, 150, 720, 600, axeRed)) << "mid-swing it crosses the middle";
}

TEST_F(PlayerScreens, TheMapHasALegend) {
  Picture pic(shoot("map-legend", 103, "97 press M\n98 release M\n"));
  ASSERT_TRUE(pic.loaded());
  Pixel house = pic.at(1010, 208), shop = pic.at(1010, 236), you = pic.at(1010, 516);
  EXPECT_GT(house.r, house.b + 60) << "the house swatch " << house;
  EXPECT_GT(shop.b, shop.r + 60) << "the shop swatch " << shop;
  EXPECT_GT(you.r, you.g + 100) << "the player's swatch " << you;
  EXPECT_TRUE(pic.any(1030, 198, 1180, 218, white)) << "the labels beside them";
}

TEST_F(PlayerScreens, AWallWithNothingToStandOnIsRedAndSaysWhy) {
  auto wall = std::make_shared<itemData>();
  wall->type = "BuildItem";
  wall->title = "Wall";
  wall->id = "Wall-1";
  world({31, 23.2f, -51.2f}).inventoryItems->push_back(wall);
  keep();
  Picture pic(shoot("refused", 117, "97 press B\n98 release B\n99 move 90 542\n100 button 0 down\n101 button 0 up\n"
                                   "103 move 171 520\n104 button 0 down\n105 button 0 up\n"));  // the wall, Equip
  ASSERT_TRUE(pic.loaded());
  auto reasonRed = [](Pixel p) { return p.r > 200 && p.g < 150 && p.b < 150; };
  EXPECT_TRUE(pic.any(560, 420, 720, 440, reasonRed)) << "the reason under the crosshair";
}

TEST_F(PlayerScreens, TheSpeedometerWhileDriving) {
  world({31, 23.2f, -51.2f});
  auto car = std::make_shared<VehicleData>();
  car->title = "Hatchback";
  car->position = {31, 23.2f, -48.5f};
  car->rotation = {0, 90, 0};
  car->health = 100;
  saved->allVehicles->push_back(car);
  keep();
  Picture pic(shoot("speedometer", 147, "93 look 0 -25\n97 press F\n98 release F\n101 press W\n"));
  ASSERT_TRUE(pic.loaded());
  EXPECT_TRUE(pic.any(1000, 640, 1165, 680, white)) << "km/h at the lower right";
}

TEST_F(PlayerScreens, ASwimmerSeesTheLakeSurface) {
  world({-270, 5.5f, -250});
  keep();
  Picture pic(shoot("swimmer", 127, "97 look 0 -40\n"));
  ASSERT_TRUE(pic.loaded());
  Pixel water = pic.at(640, 560);
  EXPECT_GT(water.b, water.r + 20) << "the water below the horizon " << water;
  EXPECT_FALSE(pic.any(620, 500, 660, 600, [](Pixel p) { return p.g > p.b + 30; })) << "no green bottom seen through it";
}

}  // namespace
