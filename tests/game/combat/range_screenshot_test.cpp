#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/application.h"
#include "engine/assets/catalogue.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"
#include "game/combat/explosion_script.h"
#include "game/combat/tree_script.h"
#include "game/combat/weapon_script.h"
#include "game/items/firearm_item.h"
#include "game/persistence/save_data.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/input_manager.h"
#include "game/player/player_controller.h"
#include "game/player/spawn_handler.h"
#include "support/picture.h"
#include "support/process.h"
#include "support/scene_window.h"
#include "support/temp_dir.h"

// The firing range in a window on a virtual display: the rifle aimed down its sight the moment it
// fires, then the holes its rounds left in the wall. The drawing runs in a child process under Xvfb;
// this process looks at the pictures.

namespace {

using namespace testing_support;
namespace fs = std::filesystem;
constexpr const char* shotsVariable = "ASHGROVE_RANGE_SHOTS";

// The brightest muzzle-flash colour in a region: strong red and green, little blue.
bool hasFlash(const Picture& pic, int x0, int y0, int x1, int y1) {
  return pic.any(x0, y0, x1, y1, [](Pixel p) { return p.r > 200 && p.g > 140 && p.b < 150; });
}
// Spots much darker than the wall around them.
int darkSpots(const Picture& pic, int x0, int y0, int x1, int y1) {
  int spots = 0;
  for (int y = y0; y < y1; y += 4)
    for (int x = x0; x < x1; x += 4)
      if (Pixel p = pic.at(x, y); p.r + p.g + p.b < 120) ++spots;
  return spots;
}

// The range in `window` from the save `world`, run until its loading screen has gone.
void enterRange(SceneWindow& window, const char* out, std::shared_ptr<SaveData> world) {
  engine::Application::setPersistentDataPath(out);
  world->saveName = "range";
  SaveData::setCurrent(world);
  window.load(102, "Range", "Scenes/Range");
  // Long steps where only time has to pass: every frame drawn costs the software renderer dearly.
  for (int i = 0; i < 100 && !(SaveLoadManager::instance && SaveLoadManager::instance->loadingScreen &&
                               !SaveLoadManager::instance->loadingScreen->enabled());
       ++i)
    window.frame(0.1f);
}

// A gun of the catalogue, by its title, in the player's hands; none when the catalogue has no such gun.
std::shared_ptr<FirearmItem> equipGun(engine::Runtime& runtime, const std::string& title) {
  std::shared_ptr<Item> gun;
  for (const auto& item : SaveLoadManager::instance->AllItems)
    if (item->title == title) gun = item->copyItem();
  if (!gun) return nullptr;
  gun->generateData(*runtime.create("Scratch"));
  gun->equip(*playerController::instance);
  return std::static_pointer_cast<FirearmItem>(gun);
}

TEST(RangeScreenshot, TheAimedRifleFlashesAndItsRoundsLeaveHolesInTheWall) {
  if (!haveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no display to draw on";
  TempDir dir;
  Outcome drawn = rerunUnderXvfb("RangeWindow.*", shotsVariable, dir.path);
  ASSERT_EQ(drawn.exitCode, 0) << drawn.output;

  Picture aim(fs::path(dir.path) / "aim.png");
  ASSERT_TRUE(aim.loaded()) << drawn.output;
  EXPECT_TRUE(hasFlash(aim, 480, 300, 800, 560)) << "a muzzle flash ahead of the sight";
  Pixel wall = aim.at(640, 120), ground = aim.at(100, 700);
  EXPECT_NEAR(wall.r, wall.b, 25) << "the grey wall fills the narrowed view " << wall;
  EXPECT_GT(wall.r, 80) << wall;

  Picture scope(fs::path(dir.path) / "scope.png");
  ASSERT_TRUE(scope.loaded()) << drawn.output;
  EXPECT_TRUE(hasFlash(scope, 480, 300, 800, 560)) << "the hunting rifle's flash ahead of its scope";
  Pixel scoped = scope.at(640, 120);
  EXPECT_NEAR(scoped.r, scoped.b, 25) << "the wall through the scope " << scoped;

  Picture holes(fs::path(dir.path) / "holes.png");
  ASSERT_TRUE(holes.loaded()) << drawn.output;
  EXPECT_GE(darkSpots(holes, 400, 150, 880, 450), 3) << "bullet holes on the wall";

  Picture blast(fs::path(dir.path) / "blast.png");
  ASSERT_TRUE(blast.loaded()) << drawn.output;
  EXPECT_TRUE(hasFlash(blast, 700, 100, 1100, 500)) << "fire before the wall";

  Picture axe(fs::path(dir.path) / "Fire Axe.png"), torch(fs::path(dir.path) / "Blowtorch.png");
  ASSERT_TRUE(axe.loaded() && torch.loaded()) << drawn.output;
  // The held tool sits in the lower right of the view.
  EXPECT_TRUE(axe.any(700, 250, 1100, 500, [](Pixel p) { return p.r > p.g + 40; })) << "the axe's red head in the hand";
  EXPECT_TRUE(torch.any(700, 450, 1100, 700, [](Pixel p) { return p.b > p.r + 60; }))
      << "the blowtorch's blue flame at work";
  (void)ground;
}

TEST(RangeScreenshot, AtTheLowestTierAHoleTenMetresAwayShowsAndAHitReddensTheEdges) {
  if (!haveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no display to draw on";
  TempDir dir;
  Outcome drawn = rerunUnderXvfb("RangeFar.*", shotsVariable, dir.path);
  ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
  Picture before(fs::path(dir.path) / "backstop.png"), after(fs::path(dir.path) / "far holes.png");
  ASSERT_TRUE(before.loaded() && after.loaded()) << drawn.output;
  // pixels around the cross hair that went darker than the bare, shaded backstop they were: at 10 m
  // a hole is a few pixels across
  int darker = 0;
  for (int y = 320; y < 400; ++y)
    for (int x = 600; x < 680; ++x) {
      Pixel was = before.exact(x, y), now = after.exact(x, y);
      if ((now.r + now.g + now.b) * 5 < (was.r + was.g + was.b) * 4) ++darker;
    }
  EXPECT_GE(darker, 2) << "a hole in the backstop 10 m off";

  // a hit reddens the frame's edges, the outer band more than the inner, and leaves the middle be: the sky
  // above the backstop, against the picture before the hit
  Picture hit(fs::path(dir.path) / "hit.png"), healed(fs::path(dir.path) / "hit gone.png");
  ASSERT_TRUE(hit.loaded() && healed.loaded()) << drawn.output;
  auto redder = [&](const Picture& pic, int x, int y) {
    Pixel now = pic.at(x, y), was = after.at(x, y);
    return (now.r - was.r) - (now.g - was.g);
  };
  int outer = redder(hit, 640, 10), inner = redder(hit, 640, 40), middle = redder(hit, 640, 200);
  EXPECT_GT(outer, 80) << "red over the top edge";
  EXPECT_GT(inner, 25) << "a fainter red just inside it";
  EXPECT_LT(inner, outer - 25);
  EXPECT_LT(std::abs(middle), 15) << "no red in the middle";
  EXPECT_GT(redder(hit, 20, 360), 80) << "red over the left edge";
  EXPECT_LT(std::abs(redder(healed, 640, 10)), 15) << "the red fades out";
}

TEST(RangeHeadless, TheFiringRangeRunsWithoutAComplaint) {
  TempDir dir;
  Outcome ran = run(std::string(ASHGROVE_EXE) + " --headless --scene Range --frames 300 --data-dir " + dir.path);
  ASSERT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_EQ(ran.output.find("[error]"), std::string::npos) << ran.output;
  EXPECT_EQ(ran.output.find("[warning]"), std::string::npos) << ran.output;
}

// The drawing half, run by the test above; on its own it has nothing to do.
TEST(RangeWindow, AimFireAndLookAtTheWall) {
  const char* out = std::getenv(shotsVariable);
  if (!out) GTEST_SKIP() << "draws only when started by RangeScreenshot";
  engine::Log::setEchoToStderr(false);
  SceneWindow window({.width = 1280, .height = 720, .title = "Range"});
  ASSERT_TRUE(window.opened()) << window.error();
  engine::Runtime& runtime = window.runtime();
  enterRange(window, out, std::make_shared<SaveData>());
  ASSERT_TRUE(playerController::instance) << "the player spawned";
  playerController& player = *playerController::instance;

  std::shared_ptr<FirearmItem> rifle = equipGun(runtime, "Rifle");
  ASSERT_TRUE(rifle);
  rifle->currentMag->currentAmmo = 30;
  weaponScript& weapons = *player.weaponManager;

  // A few rounds from the hip into the wall, then down the sight.
  window.frame(0.5f);
  InputManager::firing1 = true;
  window.frames(14, 0.05f);
  InputManager::firing1 = false;
  window.frames(8, 0.15f);  // the dust settles
  ASSERT_TRUE(window.screenshot(fs::path(out) / "holes.png"));

  InputManager::justFired2 = true;
  window.frames(20);
  ASSERT_TRUE(weapons.isAiming);
  InputManager::firing1 = true;
  for (int i = 0; i < 12 && !weapons.muzzle->activeSelf(); ++i) window.frame();
  InputManager::firing1 = false;
  ASSERT_TRUE(weapons.muzzle->activeSelf()) << "the flash shows in the frame of the shot";
  ASSERT_TRUE(window.screenshot(fs::path(out) / "aim.png"));
  weapons.unAim();
  window.frames(20);  // the view widens again while the gun is still in hand

  // The hunting rifle comes with its scope: one round down the scope.
  std::shared_ptr<FirearmItem> hunting = equipGun(runtime, "Hunting Rifle");
  ASSERT_TRUE(hunting);
  auto& scoped = *hunting;
  ASSERT_EQ(scoped.defaultSights->title, "Scope");
  int rounds = scoped.currentMag->currentAmmo;
  window.frames(12, 0.1f);
  InputManager::justFired2 = true;
  window.frames(20);
  ASSERT_TRUE(weapons.isAiming);
  InputManager::justFired1 = true;
  for (int i = 0; i < 12 && !weapons.muzzle->activeSelf(); ++i) window.frame();
  ASSERT_TRUE(weapons.muzzle->activeSelf()) << "the hunting rifle fires aimed";
  EXPECT_EQ(scoped.currentMag->currentAmmo, rounds - 1);
  ASSERT_TRUE(window.screenshot(fs::path(out) / "scope.png"));
  weapons.unAim();
  window.frames(20);

  // Tools in the hand; the blowtorch at work.
  for (const char* title : {"Fire Axe", "Blowtorch"}) {
    for (const auto& item : SaveLoadManager::instance->AllItems)
      if (item->title == title) {
        auto held = item->copyItem();
        held->generateData(*runtime.create("Scratch"));
        held->equip(*playerController::instance);
      }
    InputManager::firing1 = std::string(title) == "Blowtorch";
    window.frames(3);
    InputManager::firing1 = false;
    ASSERT_TRUE(window.screenshot(fs::path(out) / (std::string(title) + ".png")));
  }

  // A blast before the wall, made harmless so the player lives to see it, and the pine on the right cut down.
  engine::Object* blast = engine::instantiate(engine::AssetCatalogue::get().templateAt("Templates/Effects/Explosion"),
                                              {2, 0, 3.5f}, Quat::identity());
  blast->get<ExplosionScript>()->radius = 0;
  for (treeScript* tree : runtime.findAll<treeScript>())
    if (tree->object().position().x > 0) tree->takeDamage(1000, &playerController::instance->object());
  window.frames(8, 0.05f);
  ASSERT_TRUE(window.screenshot(fs::path(out) / "blast.png"));
}

// The drawing half of the test of far holes: the player 10 m before the backstop at the lowest tier,
// the backstop bare, then after a few rounds from the hip, then hit.
TEST(RangeFar, ShootTheBackstopFromTenMetres) {
  const char* out = std::getenv(shotsVariable);
  if (!out) GTEST_SKIP() << "draws only when started by RangeScreenshot";
  engine::Log::setEchoToStderr(false);
  SceneWindow window({.width = 1280, .height = 720, .title = "Range"});
  ASSERT_TRUE(window.opened()) << window.error();
  engine::Runtime& runtime = window.runtime();
  auto world = std::make_shared<SaveData>();
  world->playerPosition = {0, 1, 19.5f};  // the backstop's face is at z 29.5
  enterRange(window, out, world);
  ASSERT_TRUE(playerController::instance) << "the player spawned";
  ASSERT_EQ(runtime.service<engine::RenderSystem>().settings.qualityLevel, 0) << "the tier of a first run";
  ASSERT_GT(runtime.service<engine::RenderSystem>().settings.smallObjectCull, 0);

  std::shared_ptr<FirearmItem> rifle = equipGun(runtime, "Rifle");
  ASSERT_TRUE(rifle);
  rifle->currentMag->currentAmmo = 30;
  window.frames(10);
  ASSERT_TRUE(window.screenshot(fs::path(out) / "backstop.png"));
  for (int shot = 0; shot < 3; ++shot) {
    InputManager::firing1 = true;
    window.frames(2, 0.05f);
    InputManager::firing1 = false;
    window.frames(10, 0.05f);
  }
  window.frames(8, 0.15f);  // the dust settles
  ASSERT_TRUE(window.screenshot(fs::path(out) / "far holes.png"));

  // a hit from behind, and half a second later
  playerController::instance->takeDamage(1, playerController::instance->object().position() - Vec3{0, 0, 5});
  window.frame();
  ASSERT_TRUE(window.screenshot(fs::path(out) / "hit.png"));
  window.frames(6, 0.1f);
  ASSERT_TRUE(window.screenshot(fs::path(out) / "hit gone.png"));
}

}  // namespace
