/*
 * Every benchmark here builds its own Lot, a fresh runtime with a floor, managers and a new save
 * record, so no vehicles carry over from one to the next. Two of them run some frames first and
 * then time single frames; the third times one loading call and keeps building and tearing down
 * the lot off the clock.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/ashgrove/register.h"
#include "common/random.h"
#include "engine/app/application.h"
#include "engine/assets/catalogue.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/shapes.h"
#include "game/persistence/save_data.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/vehicles/vehicle_manager.h"
#include "game/vehicles/vehicle_script.h"
#include "support/scratch_folder.h"

// Vehicles on one core: a car park of settled, frozen vehicles, one car driven with its wheels, and
// the restoration of a world holding a thousand recorded vehicles.

namespace {

constexpr float frameTime = 1.0f / 60.0f;

// A 400 by 400 lot with the vehicle manager and the record keeper.
struct Lot {
  std::unique_ptr<engine::Runtime> runtime;
  engine::Ref<vehicleManager> manager;
  engine::Ref<SaveLoadManager> records;

  Lot() {
    // The initializer runs once per process, however many lots are made, so the types are
    // registered a single time.
    static bool registered = (engine::Log::setEchoToStderr(false), registerTypes(), true);
    (void)registered;
    Random::seed(7);
    runtime = std::make_unique<engine::Runtime>();
    engine::Application::setPersistentDataPath(bench_support::scratchFolder("ashgrove-bench-vehicles"));
    SaveData::setCurrent(std::make_shared<SaveData>());
    engine::Object* floor = runtime->create("Floor");
    // Half the 1 m thickness below zero, which puts the floor's top at y = 0.
    floor->setPosition({0, -0.5f, 0});
    floor->setLayer(engine::Layers::nameToLayer("Ground"));
    floor->add<engine::BoxCollider>()->setSize({400, 1, 400});
    engine::Object* managers = runtime->create("Managers");
    manager = managers->add<vehicleManager>();
    manager->vehicleLimit = 2000;
    records = managers->add<SaveLoadManager>();
  }
  static engine::Object& hatchback() { return engine::AssetCatalogue::get().templateAt("Vehicles/Hatchback"); }
  VehicleScript* place(Vec3 at) { return engine::instantiate(hatchback(), at, Quat::identity())->get<VehicleScript>(); }
  void seconds(float s) {
    // The cast drops the fraction, and frameTime as a float is slightly above 1/60, so seconds(1)
    // runs 59 frames and seconds(3) runs 179.
    for (int i = 0; i < static_cast<int>(s / frameTime); ++i) runtime->frame(frameTime);
  }
};

void BM_FiftyParkedVehicles(benchmark::State& state) {
  Lot lot;
  std::vector<VehicleScript*> parked;
  for (int i = 0; i < 50; ++i) parked.push_back(lot.place({static_cast<float>(i % 10) * 6 - 27, 0.5f, static_cast<float>(i / 10) * 8 - 16}));
  lot.seconds(3);
  // Checked before timing, since a vehicle still moving would add its own cost to the figure; the
  // error keeps the timed loop from running.
  for (VehicleScript* v : parked)
    if (!v->frozen()) state.SkipWithError("a parked vehicle did not freeze");
  for (auto _ : state) lot.runtime->frame(frameTime);
  state.SetLabel("one frame, 50 frozen");
}
BENCHMARK(BM_FiftyParkedVehicles)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_OneDrivenVehicle(benchmark::State& state) {
  Lot lot;
  VehicleScript* car = lot.place({0, 0.5f, -150});
  lot.seconds(1);
  car->startDriving();
  // The controls are set once, before the loop: its 600 frames make ten seconds of driving.
  car->vc->activeControl = true;
  car->vc->controlMode = engine::VehicleControlMode::Touch;
  car->vc->accelForward = 0.5f;
  car->vc->steering = 0.1f;
  for (auto _ : state) lot.runtime->frame(frameTime);
  state.SetLabel("one frame, four wheels");
}
BENCHMARK(BM_OneDrivenVehicle)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_LoadThousandRecordedVehicles(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      // The inner block ends the lot's life while the clock is paused, so its teardown is not
      // counted.
      Lot lot;
      auto& list = *SaveData::current()->allVehicles;
      // The check after loading expects exactly 1,000 vehicles, so the list must start empty.
      list.clear();
      for (int i = 0; i < 1000; ++i) {
        auto record = std::make_shared<VehicleData>();
        record->title = "Hatchback";
        record->position = {static_cast<float>(i % 40) * 8 - 160, 0, static_cast<float>(i / 40) * 10 - 125};
        record->health = 100;
        list.push_back(record);
      }
      state.ResumeTiming();
      lot.records->vehicles.loadVehicles(lot.records->runtime());
      state.PauseTiming();
      if (lot.manager->allVehicles.size() != 1000) state.SkipWithError("not every record was made");
    }
    state.ResumeTiming();
  }
  state.SetLabel("loadVehicles");
}
BENCHMARK(BM_LoadThousandRecordedVehicles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
