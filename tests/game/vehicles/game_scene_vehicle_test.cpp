/*
 * Plays through vehicle use in the full game scene, from loading a world to finding the car again
 * in a later session. Each test enters a named world, finishes loading and then steps frames while
 * it sends keys, pad buttons or panel events. The name also selects the save, so entering the same
 * one twice continues from what the first visit stored. Values that loading depends on, such as
 * the creative flag, are put in the record between enter and finishLoading.
 */
#include <gtest/gtest.h>

#include "game/integration/game_scene_fixture.h"
#include "engine/assets/catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/stat_bar.h"
#include "engine/ui/text.h"
#include "game/console/creative/creative_mode_handler.h"
#include "game/player/input_manager.h"
#include "game/vehicles/speedometer.h"
#include "game/vehicles/vehicle_manager.h"
#include "game/vehicles/vehicle_spawn_point.h"
#include "game/vehicles/vehicle_script.h"
#include "game/building/structure_script.h"
#include "game/zombies/zombie_brain.h"

// Vehicles in the game scene as the build ships it: the spawn points of a new world, getting in and
// out with F, driving with W, and the car found again where it was left.

namespace {

using namespace testing_support;

class VehiclesInTheGame : public GameScene {
 protected:
  // A hatchback broadside in front of the player, near enough for the interaction ray, and recorded.
  VehicleScript& carInFront() {
    engine::Object& p = player().object();
    // Half a metre of height keeps the car clear of the ground when it is made; the frames at the
    // end of this helper let it fall and settle.
    Vec3 ahead = p.position() + p.forward() * 2.6f + Vec3{0, 0.5f, 0};
    engine::Object& t = engine::AssetCatalogue::get().templateAt("Vehicles/Hatchback");
    // Adding 90 to the player's yaw turns the long side of the car towards it.
    engine::Object* car = engine::instantiate(t, ahead, Quat::euler(0, p.eulerAngles().y + 90, 0));
    // A car made by hand is known neither to the save nor to the manager. Both entries are needed
    // for it to be stored and found again after a reload.
    SaveLoadManager::instance->vehicles.addVehicle(car);
    vehicleManager::instance->allVehicles.emplace_back(car);
    for (int i = 0; i < 60; ++i) frame();
    return *car->get<VehicleScript>();
  }
};

TEST_F(VehiclesInTheGame, ANewWorldRecordsItsSpawnPointsAndTheirVehicles) {
  enter("roads");
  ASSERT_TRUE(finishLoading());
  // Compared with the points present in the scene, so the test holds when roads or points are
  // added.
  EXPECT_EQ(record().allVehicleSpawns->size(), runtime->findAll<vehicleSpawnPoint>().size());
  EXPECT_GE(record().allVehicleSpawns->size(), 8u) << "cars along every road";
  EXPECT_EQ(record().allVehicles->size(), vehicleManager::instance->allVehicles.size());
  // Height is taken over the ground below each car, so slopes do not matter.
  for (const auto& v : vehicleManager::instance->allVehicles)
    EXPECT_LT(v->position().y - groundUnder(v->position()), 1.2f) << "dropped onto the ground";
}

TEST_F(VehiclesInTheGame, FGetsInWDrivesFGetsOutAndTheCarIsThereNextTime) {
  enter("drive");
  ASSERT_TRUE(finishLoading());
  VehicleScript& car = carInFront();
  pressKey(engine::Key::F);
  ASSERT_TRUE(player().isDriving) << "F on the car gets in";
  // The player becomes a child of the first seat and so is carried along with the car.
  EXPECT_EQ(player().object().parent(), car.seats[0].get());
  auto& input = engine::Runtime::current().service<engine::Input>();
  Vec3 start = car.object().position();
  input.keyChanged(engine::Key::W, true);
  for (int i = 0; i < 90; ++i) frame();
  ASSERT_TRUE(runtime->findFirst<Speedometer>());
  // Kept by reference, because the same text is looked at again after getting out, when it has to
  // be disabled.
  auto& speedometer = *runtime->findFirst<Speedometer>()->text;
  EXPECT_TRUE(speedometer.enabled());
  // Speed is in metres a second and 3.6 turns it into km/h, rounded: 10 m/s reads "36 km/h".
  EXPECT_EQ(speedometer.text, std::to_string(std::lround(car.rb->speed() * 3.6f)) + " km/h");
  EXPECT_NE(speedometer.text, "0 km/h") << "the speedometer while driving";
  input.keyChanged(engine::Key::W, false);
  EXPECT_GT((car.object().position() - start).magnitude(), 3) << "W drives";
  input.keyChanged(engine::Key::Space, true);
  for (int i = 0; i < 120; ++i) frame();
  input.keyChanged(engine::Key::Space, false);
  EXPECT_LT(car.rb->speed(), 0.5f) << "the hand brake stops it";
  // 25 off the full 100 leaves 75, the value looked for after the reload.
  car.takeDamage(25, {});
  // The car needs time to come to rest, since the place read below is compared with where it
  // stands in the next session.
  for (int i = 0; i < 240; ++i) frame();
  pressKey(engine::Key::F);
  EXPECT_FALSE(player().isDriving);
  EXPECT_FALSE(speedometer.enabled()) << "and not on foot";
  EXPECT_LT((player().object().position() - car.exitPoint->position()).magnitude(), 0.5f);
  EXPECT_EQ(player().object().parent(), nullptr);
  // Copied as a value, because entering the world again replaces the scene that this car belongs
  // to.
  Vec3 left = car.object().position();
  ASSERT_TRUE(SaveLoadManager::instance->updateSave());

  enter("drive");
  ASSERT_TRUE(finishLoading());
  VehicleScript* again = nullptr;
  // The car is looked up by its place: the objects after loading are new ones, and other cars
  // stand along the roads.
  for (const auto& v : vehicleManager::instance->allVehicles)
    if ((v->position() - left).magnitude() < 0.5f) again = v->get<VehicleScript>();
  ASSERT_TRUE(again) << "the car stands where it was left";
  EXPECT_EQ(again->health, 75);
}

TEST_F(VehiclesInTheGame, TheTouchPanelDrivesShowsTheHealthAndLeaves) {
  enter("touch");
  ASSERT_TRUE(finishLoading());
  engine::Object* touchCanvas = runtime->create("TouchControls");
  // Giving the player a touch canvas is what selects the touch scheme. Getting in then swaps that
  // canvas for the car panel and puts the car in touch mode; getting out swaps them back.
  player().defaultAndroidCanvas = touchCanvas;
  VehicleScript& car = carInFront();
  // Damage comes before getting in, so the bar has to start from the car's present health and not
  // from a full one.
  car.takeDamage(30, {});
  pressKey(engine::Key::F);
  ASSERT_TRUE(player().isDriving);
  engine::Object& panel = *player().carCanvas;
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FALSE(touchCanvas->activeSelf());
  EXPECT_EQ(car.vc->controlMode, engine::VehicleControlMode::Touch);
  auto* bar = panel.find("HealthBar")->get<engine::ui::StatBar>();
  EXPECT_EQ(bar->value(), 70);
  EXPECT_EQ(bar->maxValue(), 100);
  auto* gas = panel.find("Gas")->get<engine::ui::Button>();
  Vec3 start = car.object().position();
  // One press event holds the pedal through all the frames that follow. The release has to set
  // accelForward back to 0, or the car would drive on with nobody touching the pedal.
  gas->onPress.raise();
  for (int i = 0; i < 90; ++i) frame();
  gas->onRelease.raise();
  EXPECT_GT((car.object().position() - start).magnitude(), 3) << "the gas pedal drives";
  EXPECT_EQ(car.vc->accelForward, 0);
  panel.find("Leave")->get<engine::ui::Button>()->onPress.raise();
  frame();
  EXPECT_FALSE(player().isDriving);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(touchCanvas->activeSelf());
}

// The key, the pad's north button and the touch Leave button all get the player out, and no press made
// while seated puts them back in once out.
TEST_F(VehiclesInTheGame, EveryLeaveGetsOutAndNoStalePressGetsBackIn) {
  enter("leave");
  ASSERT_TRUE(finishLoading());
  VehicleScript& car = carInFront();
  auto& input = engine::Runtime::current().service<engine::Input>();
  input.gamepadConnectedChanged(true);
  // One frame down and one frame up make a complete press; without the second, the next call would
  // not count as a new one.
  auto padPress = [&](engine::GamepadButton b) {
    input.gamepadButtonChanged(b, true);
    frame();
    input.gamepadButtonChanged(b, false);
    frame();
  };
  // A leftover press could act some frames after getting out, so this watches for half a second's
  // worth of frames before it checks.
  auto staysOut = [&](const char* how) {
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FALSE(player().isDriving) << how << ": back in the seat";
  };
  pressKey(engine::Key::F);
  ASSERT_TRUE(player().isDriving);
  padPress(engine::GamepadButton::North);
  EXPECT_FALSE(player().isDriving) << "the pad's north button leaves";
  staysOut("north");
  // Getting in by a direct call leaves no key press behind that could blur what the following exit
  // shows.
  car.Interact(player().object());
  ASSERT_TRUE(player().isDriving);
  InputManager::interact();  // a use asked for while seated, which would get the player back in
  pressKey(engine::Key::F);
  EXPECT_FALSE(player().justInteracted) << "spent in the seat";
  staysOut("F");
  player().defaultAndroidCanvas = runtime->create("TouchControls");  // the touch scheme shows the panel
  car.Interact(player().object());
  ASSERT_TRUE(player().isDriving);
  player().carCanvas->find("Leave")->get<engine::ui::Button>()->onPress.raise();
  frame();
  EXPECT_FALSE(player().isDriving) << "the touch Leave button";
  staysOut("Leave");
  input.gamepadConnectedChanged(false);
}

// Quitting at the wheel saves the spot beside the car where getting out puts the player, not the seat.
TEST_F(VehiclesInTheGame, QuittingWhileDrivingSavesTheSpotBesideTheCar) {
  enter("parked");
  ASSERT_TRUE(finishLoading());
  VehicleScript& car = carInFront();
  pressKey(engine::Key::F);
  ASSERT_TRUE(player().isDriving);
  // Read before the quit, since the car goes away with the runtime.
  Vec3 beside = car.exitPoint->position();
  // The test asks for no save itself: tearing down the runtime has to write one, and it has to
  // hold the exit point although the player is still parented to the seat.
  runtime.reset();  // the game quits
  auto saved = SerializationManager::Load("parked");
  ASSERT_TRUE(saved);
  EXPECT_LT((saved->playerPosition - beside).magnitude(), 0.1f);

  enter("parked");
  ASSERT_TRUE(finishLoading());
  Vec3 at = player().object().position();
  EXPECT_LT((at - beside).magnitude(), 1.0f) << "standing beside the car";
  EXPECT_LT(at.y - groundUnder(at), 0.5f) << "on the ground, not on the roof";
}

TEST_F(VehiclesInTheGame, TheCreativePanelsShowOnlyInACreativeWorld) {
  for (bool creative : {false, true}) {
    enter(creative ? "creative" : "plain");
    // Set before loading finishes, because the panels are switched according to the record when
    // the scene starts.
    record().creativeMode = creative;
    ASSERT_TRUE(finishLoading());
    auto handlers = runtime->findAll<creativeModeHandler>();
    ASSERT_EQ(handlers.size(), 1u);
    EXPECT_EQ(handlers[0]->consoleTabs->activeSelf(), creative);
    EXPECT_EQ(handlers[0]->consoleMenusTabs->activeSelf(), creative);
  }
}

TEST_F(VehiclesInTheGame, AnExplodingCarHurtsTheZombiesStructuresAndCarsAroundIt) {
  enter("blast");
  ASSERT_TRUE(finishLoading());
  engine::Object& p = player().object();
  Vec3 at = p.position() + p.forward() * 40;  // out of the player's reach
  auto& catalogue = engine::AssetCatalogue::get();
  // Each object is put on the ground below its own spot, as the terrain may rise or fall over
  // these distances.
  auto make = [&](const char* path, Vec3 offset) {
    Vec3 spot = at + offset;
    spot.y = groundUnder(spot) + 0.5f;
    return engine::instantiate(catalogue.templateAt(path), spot, Quat::identity());
  };
  VehicleScript& burning = *make("Vehicles/Hatchback", {})->get<VehicleScript>();
  // The blast may destroy what stands near, so these are Refs, which then read as empty. The
  // burning car is a plain reference and is not touched after the explosion.
  engine::Ref<VehicleScript> other = make("Vehicles/Sedan", {6, 0, 0})->get<VehicleScript>();
  engine::Ref<VehicleScript> far = make("Vehicles/PickupTruck", {0, 0, 20})->get<VehicleScript>();
  engine::Ref<ZombieBrain> zombie = make("Templates/Zombies/Zombie", {0, 0, 3})->get<ZombieBrain>();
  engine::Ref<structureScript> wall = make("Templates/Structures/Wall", {-5, 0, 0})->get<structureScript>();
  wall->health = 300;  // as built
  for (int i = 0; i < 60; ++i) frame();
  // Read only after the cars have dropped and settled, so a loss on landing would not be put down
  // to the blast.
  int farHealth = far->health;
  // Damage equal to its health brings the car to exactly zero, which sets it on fire. The 660
  // frames that follow are 11 s at 60 a second, enough for the ten seconds of burning and the
  // explosion.
  burning.takeDamage(burning.health, {});
  for (int i = 0; i < 60 * 11; ++i) frame();
  // A killed zombie may already have been removed, so an empty Ref counts as dead.
  EXPECT_TRUE(!zombie || zombie->isDead) << "a zombie 3 m away";
  ASSERT_TRUE(other && wall && far);
  EXPECT_LE(other->health, 0) << "a car 6 m away";
  EXPECT_LT(wall->health, 300) << "a wall 5 m away (once for each of its shapes)";
  EXPECT_EQ(far->health, farHealth) << "a car 20 m away";
}

}  // namespace
