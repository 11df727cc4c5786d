/*
 * Each picture test runs in two processes. Without ASHGROVE_VEHICLE_PICTURE in the environment its
 * body only calls runInside, which starts the same test by name on a virtual display and expects
 * exit code 0. With the variable set, the body calls play to drive the scene and save a
 * screenshot, then loads that picture and measures shares of loosely defined colours in fixed
 * boxes. The variable's value is the output directory, used for the pictures and the persistent
 * data. The last test needs no display: it runs the game executable headless and searches its
 * output for error marks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/app/application.h"
#include "engine/core/runtime.h"
#include "game/console/creative/console_menu_panel.h"
#include "game/persistence/save_data.h"
#include "game/player/camera_follow_script.h"
#include "game/vehicles/vehicle_script.h"
#include "support/picture.h"
#include "support/process.h"
#include "support/scene_window.h"
#include "support/temp_dir.h"

// The vehicle lot in a window on a virtual display: driving down the road in the chase camera, a
// pickup burning, and the creative item menu. The suite runs itself again under xvfb-run; the inner
// run draws, takes the pictures and checks their pixels.

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Only the variable's presence counts here; its value is read later by shot.
bool innerRun() { return std::getenv("ASHGROVE_VEHICLE_PICTURE") != nullptr; }

// Throws instead of returning null, so callers can dereference the result at once and a renamed
// vehicle fails the test with its name in the message.
engine::Object& named(const char* name) {
  for (VehicleScript* v : engine::Runtime::current().findAll<VehicleScript>())
    if (v->object().name() == name) return v->object();
  throw std::runtime_error(std::string("no vehicle ") + name);
}

CameraFollowScript& chase() { return *engine::Runtime::current().findAll<CameraFollowScript>().at(0); }

// Share of sampled pixels in the box that pass the test, in percent.
int share(const Picture& pic, int x0, int y0, int x1, int y1, const std::function<bool(Pixel)>& test) {
  // Every third pixel in both directions is sampled and the right and bottom edges are left out:
  // the 80 by 70 box of the driving test gives 27 x 24 = 648 samples. The box must not be empty,
  // since the count is the divisor below.
  int hit = 0, all = 0;
  for (int y = y0; y < y1; y += 3)
    for (int x = x0; x < x1; x += 3, ++all) hit += test(pic.at(x, y));
  // Whole-number division drops the fraction, so a check for more than 30 needs at least 31
  // percent.
  return hit * 100 / all;
}

// Ratios rather than a fixed shade let paint in shadow count: (60, 25, 25) passes, while (60, 30,
// 30) fails because 60 is not more than twice 30.
bool red(Pixel p) { return p.r > 55 && p.r > 2 * p.g && p.r > 2 * p.b; }
// The gap between red and blue keeps pale smoke out: (200, 120, 40) passes, (220, 220, 220) does
// not.
bool flame(Pixel p) { return p.r > 170 && p.g > 60 && p.b < p.g && p.r > p.b + 90; }
bool asphalt(Pixel p) { return p.r < 110 && p.r > 25 && std::abs(p.r - p.g) < 14 && std::abs(p.g - p.b) < 14; }

class VehiclePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The inner run already has its display, so only the outer run looks for xvfb-run.
    if (innerRun()) return;
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): no display to draw on";
  }
  // Plays the lot in a window: `act` runs once after the first frame, then `frames` frames, then the picture.
  static void play(bool creative, int frames, const std::function<void()>& act, const std::function<void()>& eachFrame,
                   const fs::path& shot) {
    SceneWindow window({.width = 640, .height = 360, .uncapped = true});
    // A failed ASSERT returns from play only, not from the test that called it; that is why each
    // caller asserts again that its picture loaded.
    ASSERT_TRUE(window.opened()) << window.error();
    auto world = std::make_shared<SaveData>();
    world->saveName = "lot";
    world->creativeMode = creative;
    // Set before the load, so whatever reads the current save while the scene starts finds this
    // creativeMode.
    SaveData::setCurrent(world);
    window.load(103, "vehicles", "Scenes/Vehicles");
    // With frames = 240 the loop draws 241 frames: act comes before the second one, and eachFrame
    // before each of the remaining 239.
    for (int i = 0; i < frames + 1; ++i) {
      if (i == 1 && act) act();
      if (i > 1 && eachFrame) eachFrame();
      window.frame();
    }
    ASSERT_TRUE(window.screenshot(shot));
  }
  // The name must be spelled exactly as in TEST_F, because it is joined to the suite name to
  // select what the inner process runs. The child's whole output becomes the failure message.
  void runInside(const std::string& test) {
    Outcome o = rerunUnderXvfb("VehiclePicture." + test, "ASHGROVE_VEHICLE_PICTURE", dir.path);
    EXPECT_EQ(o.exitCode, 0) << o.output;
  }
  // Only for the inner run: without the variable getenv returns null, from which no path may be
  // built.
  static fs::path shot(const char* name) { return fs::path(std::getenv("ASHGROVE_VEHICLE_PICTURE")) / name; }
  // As a member it outlives the child process that writes into it.
  TempDir dir;
};

TEST_F(VehiclePicture, DrivingDownTheRoadInTheChaseCamera) {
  if (!innerRun()) return runInside("DrivingDownTheRoadInTheChaseCamera");
  engine::Application::setPersistentDataPath(shot("data"));
  // Filled before each frame rather than read afterwards, because the window is local to play and
  // gone once play returns.
  float drivenZ = 0;
  play(false, 240, [] {
    auto& car = *named("Driven").get<VehicleScript>();
    chase().target = car.cameraTarget;
    car.startDriving();
    car.vc->activeControl = true;
    car.vc->controlMode = engine::VehicleControlMode::Touch;
    // The throttle is written directly, with no key pressed, and act runs once, so this single
    // write has to last for the whole drive.
    car.vc->accelForward = 0.6f;
  }, [&] { drivenZ = named("Driven").position().z; }, shot("driving.png"));
  Picture pic(shot("driving.png"));
  ASSERT_TRUE(pic.loaded());
  EXPECT_GT(drivenZ, -60) << "the car has driven on";
  EXPECT_GT(share(pic, 280, 175, 360, 245, red), 30) << "the red hatchback fills the middle of the view ";
  EXPECT_GT(share(pic, 200, 300, 440, 360, asphalt), 30) << "on the road";
  Pixel sky = pic.at(320, 10);
  EXPECT_GT(sky.b, sky.r + 30) << "sky " << sky;
}

TEST_F(VehiclePicture, APickupBurnsBeforeItExplodes) {
  if (!innerRun()) return runInside("APickupBurnsBeforeItExplodes");
  engine::Application::setPersistentDataPath(shot("data"));
  play(false, 200, [] {
    engine::Object& truck = named("Burning");
    truck.get<VehicleScript>()->takeDamage(150, {});
    chase().object().setPosition(truck.position() + truck.forward() * 8 + truck.right() * 4 + Vec3{0, 3, 0});
    // The follow script is switched off so that it does not pull the camera back to its own place
    // in the frames that follow.
    chase().setEnabled(false);
    chase().object().lookAt(truck.position() + Vec3{0, 1, 0});
  }, nullptr, shot("burning.png"));
  Picture pic(shot("burning.png"));
  ASSERT_TRUE(pic.loaded());
  // More than 2 after truncation means at least 3 percent of the 107 x 80 samples, or 257 flame
  // pixels.
  EXPECT_GT(share(pic, 160, 60, 480, 300, flame), 2) << "flames over the truck";
}

TEST_F(VehiclePicture, TheCreativeItemMenuListsTheItems) {
  if (!innerRun()) return runInside("TheCreativeItemMenuListsTheItems");
  engine::Application::setPersistentDataPath(shot("data"));
  play(true, 30, [] {
    for (consoleMenuPanel* panel : engine::Runtime::current().findAll<consoleMenuPanel>())
      if (panel->menuName && panel->menuName->text == "Items") panel->_onPress();
  }, nullptr, shot("creative.png"));
  Picture pic(shot("creative.png"));
  ASSERT_TRUE(pic.loaded());
  auto dark = [](Pixel p) { return p.r < 50 && p.g < 50 && p.b < 60; };
  auto tile = [](Pixel p) { return p.r > 30 && p.r < 60 && p.b > p.r && p.b < 80; };
  EXPECT_GT(share(pic, 180, 100, 460, 300, dark) + share(pic, 180, 100, 460, 300, tile), 50) << "the menu covers the middle";
}

TEST(VehiclesHeadless, TheGamePlaysTheVehicleLotWithoutAnError) {
  TempDir data;
  // 900 frames of 1/60 s make 15 simulated seconds.
  Outcome o = run(std::string(ASHGROVE_EXE) + " --headless --scene vehicles --frames 900 --frame-time 0.0166667 --data-dir " + data.path);
  ASSERT_EQ(o.exitCode, 0) << o.output;
  // The exit code alone would miss an error that was only logged.
  EXPECT_EQ(o.output.find("[error]"), std::string::npos) << o.output;
  EXPECT_EQ(o.output.find("[exception]"), std::string::npos) << o.output;
}

}  // namespace
