// A big base: 2,000 recorded structures built into the scene, and one frame of placement beside them
// (aim ray, the snapping search through the projection's contacts, judgement).
#include <benchmark/benchmark.h>


#include "app/ashgrove/register.h"
#include "support/base_records.h"
#include "engine/app/application.h"
#include "engine/assets/catalogue.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/building/build_control_script.h"
#include "game/building/structure_script.h"
#include "game/items/build_item.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/player_controller.h"
#include "support/scratch_folder.h"

namespace {

// Counts both kinds of piece, so keep it even: bigBase makes baseSize / 2 foundations with one
// wall each, here 1,000 of them in 25 rows of 40.
constexpr int baseSize = 2000;
constexpr int perRow = 40;

// Foundations in rows, 3 m apart, each with a wall on its north edge: half the base each.
std::shared_ptr<SaveData> bigBase(const SaveLoadManager& manager) {
  auto world = std::make_shared<SaveData>();
  world->saveName = "bench-building";
  world->builtStructures.emplace();
  auto foundation = bench_support::catalogueRecord(manager.AllItems, "Foundation"),
       wall = bench_support::catalogueRecord(manager.AllItems, "Wall");
  for (int i = 0; i < baseSize / 2; ++i) {
    // The remainder gives the column and the whole quotient the row: i = 41 lands at {3, 0, 3},
    // and the last, i = 999, at {117, 0, 72}.
    Vec3 at{(i % perRow) * 3.0f, 0, (i / perRow) * 3.0f};
    bench_support::addWalledFoundation(*world->builtStructures, at, foundation, wall);
  }
  return world;
}

struct Scene {
  Scene() {
    engine::Log::setEchoToStderr(false);
    engine::Application::setPersistentDataPath(bench_support::scratchFolder("ashgrove-bench-building"));
    // A static initialiser runs once per process, so the types are registered once however many
    // scenes are made.
    static bool registered = (registerTypes(), true);
    (void)registered;
    // bigBase reads the manager's AllItems, so an empty save is current until the manager exists
    // and the real one can replace it.
    SaveData::setCurrent(std::make_shared<SaveData>());
    manager = runtime.create("World")->add<SaveLoadManager>();
    SaveData::setCurrent(bigBase(*manager));
  }
  engine::Runtime runtime;
  SaveLoadManager* manager = nullptr;
};

void destroyStructures(engine::Runtime& runtime) {
  for (structureScript* s : runtime.findAll<structureScript>(true)) runtime.destroyImmediate(&s->object());
}

void BM_Load2000Structures(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.manager->structures.loadStructures();
    // Clearing up is untimed but needed: without it each iteration would load 2,000 more
    // structures on top of the last ones.
    state.PauseTiming();
    destroyStructures(scene.runtime);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * baseSize);
}
BENCHMARK(BM_Load2000Structures)->Unit(benchmark::kMillisecond);

void BM_PlacementFrameBeside2000Structures(benchmark::State& state) {
  Scene scene;
  scene.manager->structures.loadStructures();
  engine::Runtime& runtime = scene.runtime;
  engine::Object* player = runtime.create("Player");
  // Six metres short of the first row, which lies along z = 0, and level with its column 10 (x =
  // 30).
  player->setPosition({30, 1, -6});
  engine::Object* camera = runtime.create("Camera", player);
  camera->setLocalPosition({0, 0.6f, 0});
  camera->setLocalEulerAngles({25, 0, 0});
  runtime.create(BuildControlScript::anchorName, player);
  auto* controller = player->add<playerController>();
  controller->firstPersonCamera = camera;
  auto* builder = runtime.create("Managers")->add<BuildControlScript>();
  builder->emptyTransform = runtime.create("BuildMarker");
  // The two masks below combined: 8 | 1 = 9. Change all three together.
  builder->layerMask = 9;
  builder->groundLayerMask = 8;
  builder->wallLayerMask = 1;
  builder->goodMat = engine::AssetCatalogue::get().load<engine::Material>("Templates/Structures/Materials/Good");
  builder->badMat = engine::AssetCatalogue::get().load<engine::Material>("Templates/Structures/Materials/Bad");
  std::shared_ptr<BuildItem> wall;
  for (const auto& item : scene.manager->AllItems)
    if (item->title == "Wall") wall = std::dynamic_pointer_cast<BuildItem>(item->copyItem());
  // Half a second of game time passes before Build and again after it, so the first frames of
  // either stay out of the measurement.
  for (int i = 0; i < 30; ++i) runtime.frame(1.0f / 60);
  builder->Build(wall, *controller);
  for (int i = 0; i < 30; ++i) runtime.frame(1.0f / 60);
  // Calls the builder's step directly rather than runtime.frame, so the cost of the other objects'
  // frame is left out.
  for (auto _ : state) builder->update();
}
BENCHMARK(BM_PlacementFrameBeside2000Structures)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
