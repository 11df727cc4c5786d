/*
 * Puts the game's car templates on a flat lot and checks them against the physics: driving,
 * braking, seats, collisions, burning, coming to rest and saving. Most tests place a car, set its
 * inputs on the controller vc or send them through Input, step time and read back the body, the
 * script or the saved record. A parked car freezes once it is still, and startDriving has to
 * release it before it can move. Cars are removed with destroyImmediate where another has to take
 * their place.
 */
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game/persistence/serialization_manager.h"
#include "game/player/camera_follow_script.h"
#include "game/zombies/zombie_brain.h"
#include "vehicle_world.h"

// Vehicles of the game's templates on a flat lot with the real physics.

namespace {

using namespace testing_support;

class Vehicle : public VehicleWorld {};

// Counts the blows it takes; something an explosion can hurt.
class Target : public engine::Behaviour, public IDamageable {
 public:
  void takeDamage(int damage, Vec3) override { taken += damage; }
  int taken = 0;
};

// Stands in for the combat explosion: hurts every damageable root within 10 m on its first frame.
class TestBlast : public engine::Behaviour {
 public:
  void start() override {
    // The root is hurt once for each of its colliders in the sphere, so a target expected to take
    // 50 must have just one.
    for (engine::Collider* c : engine::Physics::overlapSphere(object().position(), 10))
      if (auto* t = c->object().root()->get<Target>()) t->takeDamage(50, object().position());
  }
};

TEST_F(Vehicle, EveryTemplateStandsOnItsWheelsWithItsPartsAndDrives) {
  for (const char* name : {"Hatchback", "Sedan", "PickupTruck", "Van", "PoliceCar"}) {
    VehicleScript& v = place({0, 0.5f, 0}, 0, name);
    SCOPED_TRACE(name);
    EXPECT_TRUE(v.object().compareTag("Interactable"));
    ASSERT_TRUE(v.vc && v.rb && v.smoker && v.cameraTarget && v.body && v.Wheels && v.exitPoint);
    ASSERT_FALSE(v.seats.empty());
    EXPECT_GT(v.smoker->object().childCount(), 0) << "fire is the smoke's first child";
    EXPECT_EQ(v.maxHealth, v.health);
    seconds(4);
    EXPECT_TRUE(v.frozen()) << "parked, it comes to rest and freezes";
    // This lifts the freeze. The frames after it let the wheels settle on the ground before each
    // is asked for contact.
    v.startDriving();
    frames(10);
    for (auto* w : v.object().getAllInChildren<engine::WheelCollider>()) EXPECT_TRUE(w->isGrounded()) << w->object().name();
    EXPECT_NEAR(v.object().position().y, 0, 0.2f);
    EXPECT_EQ(v.vc->headlights.size(), 2u);
    driveTouch(v, 1);
    seconds(3);
    EXPECT_GT(v.object().position().z, 6) << "three seconds of full throttle";
    EXPECT_NEAR(v.object().position().x, 0, 1);
    // The product of the two up directions is the cosine of the tilt, so 0.9 allows about 26
    // degrees.
    EXPECT_GT(Vec3::dot(v.object().up(), Vec3::up()), 0.9f) << "upright";
    // Cleared at once, as the next template is placed on the same spot.
    runtime->destroyImmediate(&v.object());
  }
}

TEST_F(Vehicle, ThrottleDrivesForwardSteeringTurnsAndReleasingItBrakes) {
  VehicleScript& v = place({0, 0.5f, 0});
  driveTouch(v, 1);
  seconds(3);
  Vec3 p = v.object().position();
  EXPECT_GT(p.z, 8) << "three seconds of full throttle";
  EXPECT_NEAR(p.x, 0, 1);
  float speed = v.rb->speed();
  EXPECT_GT(speed, 5);
  v.vc->steering = 1;
  float yaw = v.object().eulerAngles().y;
  seconds(1.5f);
  // deltaAngle goes the short way round, so a turn across north still counts correctly: from 350
  // to 20 is 30, not -330.
  EXPECT_GT(mathf::deltaAngle(yaw, v.object().eulerAngles().y), 20) << "steering right turns right";
  EXPECT_GT(Vec3::dot(v.object().up(), Vec3::up()), 0.8f) << "it stays on its wheels";
  v.vc->steering = 0;
  v.vc->accelForward = 0;
  v.vc->accelBack = 1;
  seconds(2.5f);
  // Forward speed has a sign, so a car that has stopped and begun to reverse passes too.
  EXPECT_LT(v.vc->forwardSpeed(), 1) << "pressing back brakes";
}

// Every car at full throttle for ten seconds, over a kerb taken at an angle, weaving, then a hard turn
// with the hand brake pulled: it slides and spins but stays on its wheels throughout.
TEST_F(Vehicle, AtFullSpeedAndThroughAHandBrakeTurnEveryCarStaysOnItsWheels) {
  for (const char* name : {"Hatchback", "Sedan", "PickupTruck", "Van", "PoliceCar"}) {
    SCOPED_TRACE(name);
    VehicleScript& v = place({0, 0.5f, -150}, 0, name);
    // The kerb lies at the origin, 150 m down the car's path, and its top is 0.2 above the ground.
    // Turned by 30 degrees, it is met by one front wheel before the other, which tips the car
    // sideways.
    engine::Object* kerb = block(*runtime, "Kerb", {0, 0.1f, 0}, {30, 0.2f, 0.5f}, "Ground");
    kerb->setRotation(Quat::euler(0, 30, 0));
    driveTouch(v, 1);
    float lowest = 1, top = 0;
    // Checks after every single frame, since a car could tip and recover within a stretch. The
    // lowest uprightness and the highest speed are kept across all stretches.
    auto watch = [&](float s) {
      for (int i = 0; i < static_cast<int>(s * 60); ++i) {
        frames(1);
        lowest = std::min(lowest, Vec3::dot(v.object().up(), Vec3::up()));
        top = std::max(top, v.vc->forwardSpeed());
      }
    };
    watch(10);
    EXPECT_GT(top, v.vc->topSpeed - 2) << "full speed";
    EXPECT_LT(top, v.vc->topSpeed + 2) << "and no faster";
    v.vc->steering = 1;
    watch(2);
    v.vc->steering = -1;
    watch(1);
    v.vc->steering = 1;
    // Pulled just as the steering is thrown from left to right with the throttle still full.
    v.vc->handBrake = true;
    watch(3);
    v.vc->handBrake = false;
    v.vc->accelForward = 0;
    watch(3);
    // An uprightness of 0.75 is a tilt of about 41 degrees.
    EXPECT_GT(lowest, 0.75f) << "tilted " << std::acos(lowest) * mathf::rad2deg << " degrees at worst";
    runtime->destroyImmediate(&v.object());
    runtime->destroyImmediate(kerb);
  }
}

TEST_F(Vehicle, APadDrivesWithItsTriggersAndHandBrakesWithSouth) {
  VehicleScript& v = place({0, 0.5f, 0});
  // Nobody is seated here, so control is switched on by hand. The mode is Keyboard because the pad
  // is read in that mode as well.
  v.vc->activeControl = true;
  v.vc->controlMode = engine::VehicleControlMode::Keyboard;
  v.startDriving();
  auto& input = engine::Runtime::current().service<engine::Input>();
  input.gamepadConnectedChanged(true);
  input.gamepadAxisMoved(engine::GamepadAxis::RightTrigger, 1);
  seconds(2);
  EXPECT_GT(v.vc->forwardSpeed(), 4) << "the right trigger is the gas";
  input.gamepadAxisMoved(engine::GamepadAxis::RightTrigger, 0);
  input.gamepadButtonChanged(engine::GamepadButton::South, true);
  seconds(2.5f);
  EXPECT_LT(v.rb->speed(), 0.5f) << "south holds the hand brake";
  // The hand brake has to be let go before the left trigger can move the car backwards.
  input.gamepadButtonChanged(engine::GamepadButton::South, false);
  input.gamepadAxisMoved(engine::GamepadAxis::LeftTrigger, 1);
  seconds(2);
  EXPECT_LT(v.vc->forwardSpeed(), -1) << "the left trigger reverses from a standstill";
  input.gamepadConnectedChanged(false);
}

TEST_F(Vehicle, TheEngineHumsHigherWithSpeedAndTheHeadlightsComeOnAtNight) {
  auto* sun = runtime->create("Sun")->add<engine::Light>();
  sun->type = engine::LightType::Directional;
  runtime->service<engine::RenderSystem>().settings.sun = sun;
  VehicleScript& v = place({0, 0.5f, 0});
  // No throttle, but the car is under control, so the engine runs and the pitch read below is that
  // of idling.
  driveTouch(v, 0);
  frames(2);
  ASSERT_TRUE(v.vc->engineSound);
  EXPECT_TRUE(v.vc->engineSound->isPlaying());
  float idle = v.vc->engineSound->pitch;
  EXPECT_FALSE(v.vc->headlightsOn()) << "daylight";
  v.vc->accelForward = 1;
  seconds(2);
  EXPECT_GT(v.vc->engineSound->pitch, idle + 0.2f);
  // Only the light changes here; the car stays in control, so the lamps can be answering nothing
  // else.
  sun->intensity = 0.05f;
  frames(1);
  EXPECT_TRUE(v.vc->headlightsOn());
  for (const auto& light : v.vc->headlights) EXPECT_TRUE(light->enabled());
  // Without a sun the ambient light decides: the one in place counts as day, the dark one set
  // below as night.
  runtime->destroyImmediate(&sun->object());
  frames(1);
  EXPECT_FALSE(v.vc->headlightsOn()) << "no sun, a daylight ambient";
  runtime->service<engine::RenderSystem>().settings.ambientLight = {0.05f, 0.06f, 0.1f, 1};
  frames(1);
  EXPECT_TRUE(v.vc->headlightsOn()) << "no sun, a night ambient";
  v.vc->activeControl = false;
  frames(1);
  EXPECT_FALSE(v.vc->engineSound->isPlaying()) << "nobody at the wheel";
  EXPECT_FALSE(v.vc->headlightsOn());
}

TEST_F(Vehicle, EnteringSeatsThePlayerAndLeavingPutsItAtTheExitPoint) {
  VehicleScript& v = place({0, 0.5f, 0});
  playerController& p = makePlayer({-3, 0, 0});
  engine::Object* chase = p.thirdpersCam.get();
  // Added switched off. Getting in has to find this script on the chase camera and point it at the
  // car.
  chase->add<CameraFollowScript>()->setEnabled(false);
  v.Interact(p.object());
  EXPECT_TRUE(p.isDriving);
  EXPECT_TRUE(v.hasDriver);
  EXPECT_EQ(p.currentVehicle.get(), &v.object());
  EXPECT_EQ(p.object().parent(), v.seats[0].get());
  EXPECT_TRUE(v.vc->activeControl);
  EXPECT_FALSE(p.firstPersonCamera->activeSelf()) << "the on-foot view is hidden";
  EXPECT_TRUE(chase->activeSelf());
  // The chase camera is detached while driving, so that it follows the car on its own and is not
  // also carried by the seat. Leaving hangs it under the player again.
  EXPECT_EQ(chase->parent(), nullptr);
  EXPECT_EQ(chase->get<CameraFollowScript>()->target.get(), v.cameraTarget.get());
  frames(2);
  p.StopDriving();
  EXPECT_FALSE(p.isDriving);
  EXPECT_FALSE(v.hasDriver);
  EXPECT_FALSE(v.vc->activeControl);
  EXPECT_EQ(p.object().parent(), nullptr);
  EXPECT_LT((p.object().position() - v.exitPoint->position()).magnitude(), 0.01f);
  EXPECT_TRUE(p.firstPersonCamera->activeSelf());
  EXPECT_FALSE(chase->activeSelf());
  EXPECT_EQ(chase->parent(), &p.object());
}

TEST_F(Vehicle, AHardHitOnATreeCostsHealthAndTheGroundDoesNot) {
  VehicleScript& v = place({0, 0.5f, 0});
  EXPECT_EQ(v.health, 100) << "standing on the ground costs nothing";
  // The block stands on the car's straight line, ten metres ahead, so the car meets it head-on.
  block(*runtime, "Tree", {0, 2, 10}, {0.6f, 4, 0.6f});
  driveTouch(v, 1);
  seconds(3);
  EXPECT_LT(v.health, 100);
  EXPECT_GT(v.health, 0);
}

TEST_F(Vehicle, RunningAZombieOverHurtsItAndCostsFifteen) {
  auto& zombieTemplate = engine::AssetCatalogue::get().templateAt("Templates/Zombies/Zombie");
  // Held as a Ref because a dead zombie may be removed while the test is still running.
  engine::Ref<ZombieBrain> z = engine::instantiate(zombieTemplate, {0, 0, 25}, Quat::identity())->get<ZombieBrain>();
  VehicleScript& v = place({0, 0.5f, 0});
  LogCapture log;
  // The counter is static and keeps its value between tests, so only its increase can be checked.
  int killed = ZombieBrain::killedCount;
  driveTouch(v, 1);
  seconds(4);
  EXPECT_TRUE(!z || z->isDead) << "dead, or already cleared away";
  EXPECT_EQ(ZombieBrain::killedCount, killed + 1);
  EXPECT_TRUE(log.contains("take 15 damage for zombie"));
  // The zombie takes 15 off 100. Other contact on the way may cost more, so this is an upper bound
  // and not an exact value.
  EXPECT_LE(v.health, 85);
}

TEST_F(Vehicle, SmokeGrowsBelowEightyAndTheBlowtorchRepairsToAHundred) {
  VehicleScript& v = place({0, 0.5f, 0});
  auto smoking = [&] { return v.smoker->object().activeSelf(); };
  // 100 - 20 leaves exactly 80, which does not smoke yet; one more point does.
  v.takeDamage(20, {});
  EXPECT_EQ(v.health, 80);
  EXPECT_FALSE(smoking());
  v.takeDamage(1, {});
  EXPECT_TRUE(smoking());
  EXPECT_EQ(v.smoker->emissionRate, 1);
  v.takeDamage(49, {});
  // Health is now 79 - 49 = 30. Both rates fit 1 plus one for every ten full points below 80: 79
  // gives 1, and 30 gives 1 + 5 = 6.
  EXPECT_EQ(v.smoker->emissionRate, 6);
  v.heal(200);
  EXPECT_EQ(v.health, 100);
  EXPECT_FALSE(smoking());
  v.health = 150;
  v.heal(20);
  EXPECT_EQ(v.health, 100) << "capped at 100, not the authored health";
}

TEST_F(Vehicle, AtZeroItBurnsTenSecondsExplodesHurtsWhatIsNearRustsAndLeavesTheRecord) {
  // The registry is global, so a static initialiser adds the type once in a process, even if the
  // test is repeated.
  static bool registered = (engine::Registry::global().add<TestBlast>("TestBlast"), true);
  (void)registered;
  engine::Object& blast = *runtime->createTemplate("Blast");
  blast.add<TestBlast>();
  manager->explosionEffect = &blast;
  VehicleScript& v = place({0, 0.5f, 0});
  // The later checks go through the object, because the script behind v is removed from it before
  // the test ends.
  engine::Object& car = v.object();
  records->vehicles.addVehicle(&car);
  manager->allVehicles.emplace_back(&car);
  ASSERT_EQ(SaveData::current()->allVehicles->size(), 1u);
  // At 6 m this block is within the blast's 10 m; the other one, at 30 m, is outside.
  Target* near = block(*runtime, "Near", {6, 1, 0}, {1, 1, 1})->add<Target>();
  Target* far = block(*runtime, "Far", {30, 1, 0}, {1, 1, 1})->add<Target>();
  // The hit that reaches zero takes the car out of the save and the manager's list straight away,
  // not at the explosion, so a save made while it burns does not hold it.
  v.takeDamage(100, {});
  EXPECT_TRUE(v.broken);
  EXPECT_TRUE(SaveData::current()->allVehicles->empty());
  EXPECT_TRUE(manager->allVehicles.empty());
  EXPECT_TRUE(v.smoker->object().child(0)->activeSelf()) << "on fire";
  // A further hit on a burning car must not restart or shorten the fire: it still burns at 9.8 s
  // and has exploded by 10.2 s.
  v.takeDamage(10, {});
  seconds(9.8f);
  EXPECT_TRUE(car.compareTag("Interactable")) << "still burning";
  EXPECT_EQ(near->taken, 0);
  seconds(0.4f);
  EXPECT_EQ(near->taken, 50);
  EXPECT_EQ(far->taken, 0);
  EXPECT_TRUE(car.compareTag("Untagged"));
  EXPECT_EQ(car.find("Wheels"), nullptr);
  EXPECT_TRUE(car.getAllInChildren<engine::WheelCollider>(true).empty());
  for (auto* r : car.find("Body")->getAllInChildren<engine::MeshRenderer>(true))
    for (auto& m : r->materials) EXPECT_EQ(m, manager->rustMat);
  // About 12.4 s after the fatal hit the script is gone and the body has the mass of a wreck.
  seconds(2.2f);
  EXPECT_EQ(car.get<VehicleScript>(), nullptr) << "the wreck keeps no script";
  EXPECT_EQ(car.get<engine::Rigidbody>()->mass, VehicleScript::wreckMass);
  EXPECT_FALSE(car.destroyed()) << "the wreck stays";
}

TEST_F(Vehicle, AnUndrivenCarCoastsThenFreezesAndStopsRecording) {
  VehicleScript& v = place({0, 0.5f, 0});
  records->vehicles.addVehicle(&v.object());
  ASSERT_TRUE(v.frozen()) << "it came to rest on the lot";
  // Starting and then stopping leaves a car that is loose but has no driver; while frozen it could
  // not take the speed given below.
  v.startDriving();
  EXPECT_FALSE(v.frozen());
  v.stopDriving();
  v.rb->setVelocity({0, 0, 8});
  frames(1);
  EXPECT_LT(v.rb->velocity().z, 8);
  seconds(20);
  EXPECT_TRUE(v.frozen());
  Vec3 recorded = v.data->position;
  // The last recorded place has to match the final one, so recording may stop only once the car
  // has settled.
  EXPECT_NEAR(recorded.z, v.object().position().z, 0.01f);
  EXPECT_GT(recorded.z, 0.3f) << "it slid on its braked wheels before settling";
}

TEST_F(Vehicle, ADrivenCarsPlaceTurnAndHealthSurviveASaveAndLoad) {
  VehicleScript& v = place({0, 0.5f, 0});
  records->vehicles.addVehicle(&v.object());
  driveTouch(v, 1, 0.6f);
  seconds(3);
  v.takeDamage(35, {});
  v.vc->accelForward = 0;
  v.stopDriving();
  // The car has to stand still before its place is read and saved, or the comparison after loading
  // would measure leftover movement.
  seconds(6);
  Vec3 at = v.object().position();
  float yaw = v.object().eulerAngles().y;
  ASSERT_TRUE(SerializationManager::save("lot", *SaveData::current()));
  auto loaded = SerializationManager::Load("lot");
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->allVehicles->size(), 1u);
  auto record = loaded->allVehicles->front();
  // Removed first, because the loaded car appears over the same spot and would land on it.
  runtime->destroyImmediate(&v.object());
  manager->spawnVehicleFromData(record);
  ASSERT_EQ(manager->allVehicles.size(), 1u);
  VehicleScript& again = *manager->allVehicles[0]->get<VehicleScript>();
  // 100 - 35 = 65, so the drive itself must have cost nothing.
  EXPECT_EQ(again.health, 65);
  EXPECT_NEAR(again.object().position().y, at.y + 1, 1e-3f) << "one unit above the record";
  // The car starts above its record and has to fall that one unit before its place and heading can
  // be compared.
  seconds(2);
  EXPECT_LT((again.object().position() - at).magnitude(), 0.3f);
  EXPECT_NEAR(mathf::deltaAngle(yaw, again.object().eulerAngles().y), 0, 2);
  EXPECT_EQ(again.maxHealth, 65) << "its bar shows full";
}

TEST_F(Vehicle, ARecordNamingNoTemplateMakesNothing) {
  auto record = std::make_shared<VehicleData>();
  // No template has this title, and the failed lookup must not leave an empty entry in the list.
  record->title = "Tank";
  manager->spawnVehicleFromData(record);
  EXPECT_TRUE(manager->allVehicles.empty());
}

}  // namespace
