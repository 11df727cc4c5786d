/*
 * Builds a wavy terrain dotted with boxes, then times batches of raycasts against it with no frame
 * run in between, so the figure is the cost of the queries and not of the simulation. The scene is
 * made once, before the timed loop.
 */
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/shapes.h"

using namespace engine;

// 10,000 rays in one frame over a 500 m terrain with 200 buildings.
static void BM_TenThousandRays(benchmark::State& state) {
  Runtime runtime;
  Object* t = runtime.create("Terrain");
  auto* terrain = t->add<TerrainCollider>();
  // 251 samples a side leave 250 gaps of 2 m, hence 500 m.
  terrain->samplesX = terrain->samplesZ = 251;
  terrain->spacing = 2;
  terrain->heights.resize(251 * 251);
  for (int z = 0; z < 251; ++z)
    for (int x = 0; x < 251; ++x) terrain->heights[z * 251 + x] = 2.0f * std::sin(x * 0.05f) * std::cos(z * 0.05f);
  for (int i = 0; i < 200; ++i) {
    Object* b = runtime.create("Building");
    b->setPosition({25.0f + (i % 14) * 34.0f, 3, 25.0f + (i / 14) * 34.0f});
    b->add<BoxCollider>()->setSize({10, 6, 10});
  }
  runtime.frame(Time::fixedDeltaTime);
  int mask = Physics::defaultRaycastLayers();
  for (auto _ : state) {
    int hits = 0;
    for (int i = 0; i < 10000; ++i) {
      Vec3 origin{static_cast<float>(i % 100) * 5, 1.7f, static_cast<float>(i / 100) * 5};
      Vec3 dir = Vec3{std::sin(i * 0.7f), -0.3f, std::cos(i * 0.7f)}.normalized();
      RaycastHit hit;
      hits += Physics::raycast(origin, dir, hit, 50, mask);
    }
    // Keeps the compiler from treating the sum as unused.
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_TenThousandRays)->Unit(benchmark::kMillisecond);
