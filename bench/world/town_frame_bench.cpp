// The headless frame of the default world in the town, its zombies at the player, beside a built
// base and a car park: what the game itself costs a frame with no pixels drawn.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ashgrove/register.h"
#include "support/base_records.h"
#include "common/random.h"
#include "engine/app/application.h"
#include "engine/app/preferences.h"
#include "engine/assets/catalogue.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/scene/scene_manager.h"
#include "game/persistence/save_data.h"
#include "game/persistence/scene/enter_world.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/player_controller.h"
#include "game/zombies/zombie_brain.h"
#include "support/scratch_folder.h"

namespace {

constexpr Vec3 playerSpot{40, 23.05f, 8};

// Foundations with a wall on each, in rows 3 m apart beside the player: `count` structures in all.
void buildBase(SaveLoadManager& manager, int count) {
  auto& built = SaveData::current()->builtStructures.emplace();
  auto foundation = bench_support::catalogueRecord(manager.AllItems, "Foundation"),
       wall = bench_support::catalogueRecord(manager.AllItems, "Wall");
  for (int i = 0; i < count / 2; ++i) {
    Vec3 at = playerSpot + Vec3{-60.0f + static_cast<float>(i % 40) * 3.0f, -0.05f, 20.0f + static_cast<float>(i / 40) * 3.0f};
    bench_support::addWalledFoundation(built, at, foundation, wall);
  }
  manager.structures.loadStructures();
}

void parkVehicles(int count) {
  engine::Object& hatchback = engine::AssetCatalogue::get().templateAt("Vehicles/Hatchback");
  for (int i = 0; i < count; ++i)
    engine::instantiate(hatchback, playerSpot + Vec3{-30.0f + static_cast<float>(i % 10) * 6, 1, -20.0f - static_cast<float>(i / 10) * 8},
                        Quat::identity());
}

// Arguments: structures, vehicles.
void BM_TownFrameHeadless(benchmark::State& state) {
  engine::Log::setEchoToStderr(false);
  std::string folder = bench_support::scratchFolder("ashgrove-town-frame-bench");
  std::filesystem::remove_all(folder);  // a new world for each: one that was played on wakes other zombies
  engine::Application::setPersistentDataPath(folder);
  engine::Preferences::reload();
  engine::NavMesh::setCacheFolder(folder + "/cache/navmesh");
  {
    engine::Runtime rt;
    static bool registered = (registerTypes(), true);
    (void)registered;
    auto& scenes = engine::Runtime::current().service<engine::SceneManager>();
    scenes.registerSceneFile(1, gameSceneName, "Scenes/Game");
    if (!enterWorld("Bench")) {
      state.SkipWithError("the bench world cannot be made");
      return;
    }
    SaveData::current()->playerPosition = playerSpot;
    SaveData::current()->timeOfDay = 0;
    SaveData::current()->builtStructures.reset();
    SaveData::current()->allVehicles.reset();
    Random::seed(1);  // the same zombies come the same way in every run
    scenes.loadScene(gameSceneName);
    auto step = [&] {
      // the town's zombies come for the player, who is kept standing
      if (playerController::instance) playerController::instance->heal(playerController::maxStat);
      rt.frame(1.0f / 60.0f);
    };
    for (int i = 0; i < 600; ++i) {
      step();
      auto& manager = SaveLoadManager::instance;
      if (manager && manager->loadingScreen && !manager->loadingScreen->enabled()) break;
    }
    if (!SaveLoadManager::instance) {
      state.SkipWithError("the world did not load");
      return;
    }
    buildBase(*SaveLoadManager::instance, static_cast<int>(state.range(0)));
    parkVehicles(static_cast<int>(state.range(1)));
    for (int i = 0; i < 300; ++i) step();  // the zombies reach the player, the cars settle
    for (auto _ : state) step();
    int awake = 0;
    for (ZombieBrain* z : rt.findAll<ZombieBrain>()) awake += z->enabled() ? 1 : 0;
    state.counters["zombies"] = awake;
  }
}
// A set number of frames: how many zombies wake depends on how many frames ran, so every build plays
// the same ones.
BENCHMARK(BM_TownFrameHeadless)
    ->Args({0, 0})
    ->Args({2000, 0})
    ->Args({0, 50})
    ->Args({2000, 50})
    ->Args({4000, 50})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6000);

}  // namespace
