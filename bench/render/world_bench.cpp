#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ashgrove/register.h"
#include "common/random.h"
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

namespace {

// A frame of the default world standing in the town at noon, at each graphics tier (0 low, 1
// medium, 2 high), drawn to a 1280x720 window: run it under a display, for Mesa's software
// renderer `LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s '-screen 0 1280x720x24' bench_render`.
//
// Real time a frame on llvmpipe, 2 threads, on a shared machine (two runs each, and runs vary by a
// few ms):
//   tier        0 (default)   1          2
//   before      28 ms         46 ms      68 ms
//   after       15-18 ms      32-34 ms   52-59 ms
//   then        14.5 ms       31 ms      48-54 ms
//   zombies     18-28 ms      39-46 ms   64-92 ms
// Most of it was fragment shading of the lit meshes: the shader ran its shadow taps, texture
// fetch and fog on every pixel even where a uniform switched them off, as llvmpipe runs both
// sides of such a branch. The shaders are now compiled per set of switches. The third row: the
// window is no longer cleared under a frame that covers it, and tier 0 draws the 3D view at half
// the window's size (the UI stays sharp at full size). Until then the town's zombies slept by a
// fault; the last row has them awake and at the player, seeded, with the player kept standing.
// Their cost is the main thread's (their bodies, brains and poses), which shares the two cores
// with the rasterizer; the hit flash, once the whole screen blended at full size, now lines the
// screen's edges only and half as long. On the same machine at the same hour, the town without
// its zombies took 19 ms at tier 0.
void BM_TownAtNoon(benchmark::State& state) {
  engine::Log::setEchoToStderr(false);
  std::string folder = (std::filesystem::temp_directory_path() / "ashgrove-world-bench").string();
  engine::Application::setPersistentDataPath(folder);
  engine::Preferences::reload();
  engine::Preferences::setInt("gfxTier", static_cast<int>(state.range(0)));
  engine::NavMesh::setCacheFolder(folder + "/cache/navmesh");
  std::string why;
  engine::WindowSettings window;
  window.uncapped = true;
  std::unique_ptr<engine::Platform> platform = engine::makeSdlPlatform(window, why);
  {
    engine::Runtime rt;
    static bool registered = (registerTypes(), true);
    (void)registered;
    auto& scenes = engine::SceneManager::get();
    scenes.registerSceneFile(1, gameSceneName, "Scenes/Game");
    if (!enterWorld("Bench")) {
      state.SkipWithError("the bench world cannot be made");
      return;
    }
    SaveData::current()->playerPosition = {40, 23.05f, 8};
    SaveData::current()->timeOfDay = 0;
    Random::seed(1);  // the same zombies come the same way in every run
    scenes.loadScene(gameSceneName);
    auto step = [&] {
      if (platform) platform->pumpEvents(rt);
      // the town's zombies come for the player: kept standing, the view stays the town's
      if (playerController::instance) playerController::instance->heal(playerController::maxStat);
      rt.frame(1.0f / 60.0f);
      if (platform) platform->present();
    };
    for (int i = 0; i < 600; ++i) {
      step();
      auto& manager = SaveLoadManager::instance;
      if (manager && manager->loadingScreen && !manager->loadingScreen->enabled()) break;
    }
    for (auto _ : state) step();
    engine::RenderStats stats = rt.service<engine::RenderSystem>().stats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["shadowDrawCalls"] = stats.shadowDrawCalls;
    state.counters["grassTiles"] = stats.grassTiles;
    state.SetLabel(platform ? "drawn" : "not drawn: " + why);
  }
}
BENCHMARK(BM_TownAtNoon)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
