/*
 * Times a navigation mesh bake over a synthetic world, the same bake answered from a cache folder,
 * and a frame with a crowd walking on the mesh. The benchmarks share buildWorld, whose output
 * depends only on the size, so a repeated world can match its cached bake. The cache folder is a
 * static setting of NavMesh that outlives a benchmark, so each one sets it before baking.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/shapes.h"
#include "support/scratch_folder.h"

using namespace engine;

namespace {

// A rolling terrain of `size` metres with 200 buildings spread over it.
void buildWorld(Runtime& runtime, float size) {
  // Must agree with the spacing of 2 below: 1,000 m needs 501 samples, one more than the gaps
  // between them.
  int samples = static_cast<int>(size / 2) + 1;
  Object* t = runtime.create("Terrain");
  auto* terrain = t->add<TerrainCollider>();
  terrain->samplesX = terrain->samplesZ = samples;
  terrain->spacing = 2;
  terrain->heights.resize(static_cast<std::size_t>(samples) * samples);
  for (int z = 0; z < samples; ++z)
    for (int x = 0; x < samples; ++x)
      terrain->heights[static_cast<std::size_t>(z) * samples + x] = 1.5f * std::sin(x * 0.07f) * std::cos(z * 0.05f);
  float step = size / 15;
  for (int i = 0; i < 200; ++i) {
    Object* b = runtime.create("Building");
    // Fourteen to a row at cell centres: for 1,000 m the step is about 66.7, and i = 199 falls in
    // column 3, row 14, still inside the terrain.
    b->setPosition({step * (0.5f + i % 14), 3, step * (0.5f + i / 14)});
    b->add<BoxCollider>()->setSize({10, 6, 10});
  }
}

std::string cacheFolder() { return bench_support::scratchFolder("ashgrove-bench-navmesh"); }

}  // namespace

static void BM_BakeOneKilometre(benchmark::State& state) {
  NavMesh::setCacheFolder("");
  for (auto _ : state) {
    Runtime runtime;
    buildWorld(runtime, 1000);
    benchmark::DoNotOptimize(NavMesh::bake());
  }
}
BENCHMARK(BM_BakeOneKilometre)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_LoadOneKilometreFromCache(benchmark::State& state) {
  NavMesh::setCacheFolder(cacheFolder());
  {
    // Fills the cache untimed; the scope ends this runtime before the loop makes its own.
    Runtime runtime;
    buildWorld(runtime, 1000);
    NavMesh::bake();
  }
  for (auto _ : state) {
    state.PauseTiming();
    Runtime runtime;
    buildWorld(runtime, 1000);
    state.ResumeTiming();
    // A true result is taken to mean that the mesh came from the cache; otherwise the run is
    // reported as an error.
    if (!NavMesh::bake()) state.SkipWithError("the cache was not used");
  }
  NavMesh::setCacheFolder("");
  std::filesystem::remove_all(cacheFolder());
}
BENCHMARK(BM_LoadOneKilometreFromCache)->Unit(benchmark::kMillisecond)->Iterations(3);

// 1,000 agents crossing a 500 m terrain: one frame (crowd, object moves and a physics step).
static void BM_ThousandAgentsFrame(benchmark::State& state) {
  NavMesh::setCacheFolder("");
  Runtime runtime;
  buildWorld(runtime, 500);
  NavMesh::bake();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 1000; ++i) {
    Object* o = runtime.create("Agent");
    NavMeshHit hit;
    NavMesh::samplePosition({5.0f + (i % 40) * 12.0f, 0, 5.0f + (i / 40) * 19.0f}, hit, 20, NavMesh::allAreas);
    o->setPosition(hit.position);
    auto* a = o->add<NavMeshAgent>();
    // Mirrors the start grid through the centre: each pair of coordinates adds up to 500, so {5,
    // 5} heads for {495, 495} and the routes cross.
    a->setDestination({495.0f - (i % 40) * 12.0f, 0, 495.0f - (i / 40) * 19.0f});
    agents.push_back(a);
  }
  for (int i = 0; i < 20; ++i) runtime.frame(Time::fixedDeltaTime);
  for (auto _ : state) runtime.frame(Time::fixedDeltaTime);
}
BENCHMARK(BM_ThousandAgentsFrame)->Unit(benchmark::kMillisecond);
