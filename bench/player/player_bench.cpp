// The player's own share of a frame in the shipped game scene, walking forward: the controller's
// dispatch (hunger and thirst, the interaction ray, item use, looking, the capsule's movement sweep),
// its after-frame notice query, and the movement handler's ground rays. The budget is 0.1 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/ashgrove/register.h"
#include "engine/app/application.h"
#include "engine/app/preferences.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "game/persistence/scene/enter_world.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement_handler.h"
#include "support/scratch_folder.h"

namespace {

void BM_PlayerFrameWalking(benchmark::State& state) {
  engine::Log::setEchoToStderr(false);
  auto folder = std::filesystem::path(bench_support::scratchFolder("ashgrove-bench-player"));
  std::filesystem::remove_all(folder);
  engine::Application::setPersistentDataPath(folder.string());
  engine::Preferences::reload();
  auto runtime = std::make_unique<engine::Runtime>();
  registerTypes();
  enterWorld("Bench");
  auto& scenes = engine::Runtime::current().service<engine::SceneManager>();
  scenes.registerSceneFile(1, gameSceneName, "Scenes/Game");
  scenes.loadScene(gameSceneName);
  for (int i = 0; i < 600 && !(SaveLoadManager::instance && !SaveLoadManager::instance->loadingScreen->enabled()); ++i)
    runtime->frame(1.0f / 60);
  engine::Runtime::current().service<engine::Input>().keyChanged(engine::Key::W, true);
  runtime->frame(1.0f / 60);
  playerController& player = *playerController::instance;
  playerMovementHandler& movement = *player.movementHandler;
  Vec3 start = player.object().position();
  int step = 0;
  for (auto _ : state) {
    // Two seconds of walking, then back to the start, so the sweeps stay on the map's ground.
    if (++step % 120 == 0) {
      state.PauseTiming();
      player.object().setPosition(start);
      state.ResumeTiming();
    }
    movement.update();
    player.update();
    player.lateUpdate();
  }
  state.SetLabel("budget 0.1 ms");
  runtime.reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PlayerFrameWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
