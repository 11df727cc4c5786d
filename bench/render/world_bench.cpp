#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ashgrove/register.h"
#include "common/random.h"
#include "support/base_records.h"
#include "engine/app/application.h"
#include "engine/app/preferences.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_manager.h"
#include "game/persistence/save_data.h"
#include "game/persistence/scene/enter_world.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/player_controller.h"
#include "support/scratch_folder.h"

// Frames of the default world and of the main menu drawn to a 1280x720 window: run under a display,
// for Mesa's software renderer
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s '-screen 0 1280x720x24' bench_render
// Each reports the real time of a frame with its median and p95, the processor time of all the
// process's threads a frame (the software rasterizer's included), and what the frame drew.
// Figures, before and after, are in README.md beside this file.

namespace {

// Times every frame itself, so the median and the 95th percentile can be told apart from the mean.
class FrameTimes {
 public:
  void add(double seconds) { times_.push_back(seconds * 1e3); }
  void report(benchmark::State& state) {
    if (times_.empty()) return;
    std::sort(times_.begin(), times_.end());
    auto at = [&](double share) { return times_[std::min(times_.size() - 1, static_cast<std::size_t>(share * static_cast<double>(times_.size())))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
  }

 private:
  std::vector<double> times_;
};

// A game run in a window (or headless, when there is no display) whose frames the benchmark times.
struct WindowedRun {
  explicit WindowedRun(int tier) {
    engine::Log::setEchoToStderr(false);
    std::string folder = bench_support::scratchFolder("ashgrove-world-bench");
    engine::Application::setPersistentDataPath(folder);
    engine::Preferences::reload();
    engine::Preferences::setInt("gfxTier", tier);
    engine::NavMesh::setCacheFolder(folder + "/cache/navmesh");
    engine::WindowSettings window;
    window.uncapped = true;
    platform = engine::makeSdlPlatform(window, why);
    static bool registered = (registerTypes(), true);
    (void)registered;
  }
  void step() {
    if (platform) platform->pumpEvents(runtime);
    // the town's zombies come for the player: kept standing, the view stays the town's
    if (playerController::instance) playerController::instance->heal(playerController::maxStat);
    runtime.frame(1.0f / 60.0f);
    if (platform) platform->present();
  }
  void measure(benchmark::State& state) {
    FrameTimes times;
    for (auto _ : state) {
      auto begin = std::chrono::steady_clock::now();
      step();
      std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
      state.SetIterationTime(took.count());
      times.add(took.count());
    }
    times.report(state);
    engine::RenderStats stats = runtime.service<engine::RenderSystem>().stats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["shadowDrawCalls"] = stats.shadowDrawCalls;
    state.counters["grassTiles"] = stats.grassTiles;
    state.SetLabel(platform ? "drawn" : "not drawn: " + why);
  }

  std::string why;
  std::unique_ptr<engine::Platform> platform;
  engine::Runtime runtime;  // after the platform: torn down before the window goes
};

struct Standpoint {
  Vec3 at;
  float yaw;
};
// On the street at the south of the crossroads town, looking north along it.
constexpr Standpoint southStreet{{40, 23.05f, 8}, 0};
// On Kingsford's main street at the west edge of its grid, looking east along it: the largest town.
constexpr Standpoint kingsfordMainStreet{{548, 19.05f, 120}, 90};

// Standing at a spot of a town, at an hour of the game's day (0 noon, 12 midnight), with its zombies
// awake and coming; `furnish` adds to the world's record before it loads.
void townFrames(benchmark::State& state, int tier, float hour, const std::function<void(SaveData&)>& furnish = {},
                Standpoint from = southStreet) {
  WindowedRun run(tier);
  auto& scenes = engine::Runtime::current().service<engine::SceneManager>();
  scenes.registerSceneFile(1, gameSceneName, "Scenes/Game");
  if (!enterWorld("Bench")) {
    state.SkipWithError("the bench world cannot be made");
    return;
  }
  SaveData& world = *SaveData::current();
  world.playerPosition = from.at;
  world.playerRotation = {0, from.yaw, 0};
  world.timeOfDay = hour;
  world.builtStructures.emplace();
  world.allVehicles.emplace();
  if (furnish) furnish(world);
  Random::seed(1);  // the same zombies come the same way in every run
  scenes.loadScene(gameSceneName);
  for (int i = 0; i < 600; ++i) {
    run.step();
    auto& manager = SaveLoadManager::instance;
    if (manager && manager->loadingScreen && !manager->loadingScreen->enabled()) break;
  }
  // every region stays awake until the first region test, a second in: the far ones sleep before the
  // frames are timed
  for (int i = 0; i < 90; ++i) run.step();
  run.measure(state);
}

void BM_Town(benchmark::State& state) {
  townFrames(state, static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
}
BENCHMARK(BM_Town)
    ->ArgNames({"tier", "hour"})
    ->ArgsProduct({{0, 1, 2}, {0, 12}})
    ->UseManualTime()->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

// The same view with a player's base beside the street: 2,000 foundations and walls in rows west of
// it, most in sight, and 50 parked cars.
void BM_TownWithBase(benchmark::State& state) {
  townFrames(state, 0, 0, [](SaveData& world) {
    auto foundation = bench_support::buildItemRecord("Foundation"), wall = bench_support::buildItemRecord("Wall");
    for (int i = 0; i < 1000; ++i) {
      Vec3 at{-60 + static_cast<float>(i % 25) * 3.0f, 23, 20 + static_cast<float>(i / 25) * 3.0f};
      bench_support::addWalledFoundation(*world.builtStructures, at, foundation, wall);
    }
    const char* models[] = {"Sedan", "Hatchback", "Pickup truck"};
    for (int i = 0; i < 50; ++i) {
      auto v = std::make_shared<VehicleData>();
      v->title = models[i % 3];
      v->position = {-66 + static_cast<float>(i % 10) * 4.0f, 24, 10 - static_cast<float>(i / 10) * 6.0f};
      v->health = 100;
      world.allVehicles->push_back(v);
    }
  });
}
BENCHMARK(BM_TownWithBase)->UseManualTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// The largest town at noon at the default tier, its zombies awake and coming.
void BM_LargestTown(benchmark::State& state) { townFrames(state, 0, 0, {}, kingsfordMainStreet); }
BENCHMARK(BM_LargestTown)->UseManualTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// The main menu as the game opens on it, with its 3D backdrop and the turning character, at the tier
// the player chose.
void BM_MainMenu(benchmark::State& state) {
  WindowedRun run(static_cast<int>(state.range(0)));
  auto& scenes = engine::Runtime::current().service<engine::SceneManager>();
  scenes.registerSceneFile(0, "MainMenu", "Scenes/MainMenu");
  scenes.loadScene("MainMenu");
  for (int i = 0; i < 30; ++i) run.step();
  run.measure(state);
}
BENCHMARK(BM_MainMenu)->ArgName("tier")->Arg(0)->Arg(2)->UseManualTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
