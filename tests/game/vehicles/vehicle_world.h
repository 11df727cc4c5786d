/*
 * Builds the shared stage for vehicle tests. The constructor sets up the save location, the
 * current save and the floor before it adds the managers, so they start in a finished world. Tests
 * then place vehicles, optionally add a player, and push controls straight into a vehicle while
 * frames advance the simulation.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "app/ashgrove/register.h"
#include "engine/app/application.h"
#include "engine/assets/catalogue.h"
#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/shapes.h"
#include "game/persistence/save_data.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/player_controller.h"
#include "game/vehicles/vehicle_manager.h"
#include "game/vehicles/vehicle_script.h"
#include "support/blocks.h"
#include "support/runtime_fixture.h"

namespace testing_support {

// A flat 400 by 400 lot at height 0 with the game's vehicle templates, the vehicle manager and a
// record keeper, on the real physics.
class VehicleWorld : public RuntimeTest {
 protected:
  VehicleWorld() {
    // A function-local static is initialised once per process, so the types are registered for the
    // first fixture and not again for later ones.
    static bool registered = (registerTypes(), true);
    (void)registered;
    engine::Application::setPersistentDataPath(dataDir.path);
    SaveData::setCurrent(std::make_shared<SaveData>());
    SaveData::current()->saveName = "lot";
    // Centred at -0.5 and 1 thick, so the top surface lies at height 0.
    block(*runtime, "Floor", {0, -0.5f, 0}, {400, 1, 400}, "Ground");
    engine::Object* managers = runtime->create("Managers");
    manager = managers->add<vehicleManager>();
    manager->explosionEffect = &engine::AssetCatalogue::get().templateAt("Templates/Effects/Explosion");
    manager->rustMat = engine::AssetCatalogue::get().load<engine::Material>("Vehicles/Materials/Rust");
    records = managers->add<SaveLoadManager>();
  }

  static engine::Object& vehicleTemplate(const char* name = "Hatchback") {
    return engine::AssetCatalogue::get().templateAt(std::string("Vehicles/") + name);
  }

  // A vehicle standing on the lot, settled on its wheels.
  VehicleScript& place(Vec3 at, float yaw = 0, const char* name = "Hatchback") {
    engine::Object* v = engine::instantiate(vehicleTemplate(name), at, Quat::euler(0, yaw, 0));
    // Callers get the vehicle after 60 frames of settling, so the drop onto its wheels does not
    // disturb what they measure.
    seconds(1);
    return *v->get<VehicleScript>();
  }

  // A bare player: the controller, a first-person camera and a chase camera.
  playerController& makePlayer(Vec3 at) {
    engine::Object* p = runtime->create("Player");
    p->setTag("Player");
    p->setLayer(engine::Layers::nameToLayer("Player"));
    p->setPosition(at);
    engine::Object* eye = runtime->create("Camera", p);
    eye->setLocalPosition({0, 1.6f, 0});
    engine::Object* chase = runtime->create("ChaseCamera", p);
    chase->setActive(false);
    player = p->add<playerController>();
    player->firstPersonCamera = eye;
    player->thirdpersCam = chase;
    return *player;
  }

  // Counts 60 frames to a second and rounds to the nearest frame: 0.99 s is 59.4, which gives 59.
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

  // Stands in for a player's input; the controls are filled in before driving starts.
  static void driveTouch(VehicleScript& v, float forward, float steer = 0) {
    v.vc->activeControl = true;
    v.vc->controlMode = engine::VehicleControlMode::Touch;
    v.vc->accelForward = forward;
    v.vc->steering = steer;
    v.startDriving();
  }

  TempDir dataDir;
  engine::Ref<vehicleManager> manager;
  engine::Ref<SaveLoadManager> records;
  // Empty until makePlayer runs.
  engine::Ref<playerController> player;
};

}  // namespace testing_support
