#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/ashgrove/register.h"
#include "common/random.h"
#include "engine/assets/catalogue.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shapes.h"
#include "game/world/regions/region_manager.h"
#include "game/zombies/zombie_brain.h"
#include "game/zombies/zombie_spawn_zone_scritp.h"

// Zombies on one core: a horde chasing the player (crowd, brains, sensors, animation and the physics
// step), sleeping regions, the region manager's interval pass, a death and the spawn of a full zone.

namespace {

constexpr float frameTime = 1.0f / 60.0f;

// A floor with the player in the middle and the zombie template ready, wide enough for the
// largest horde's rings (5,000 reach about 190 m out).
constexpr float yardSize = 480;

struct Yard {
  std::unique_ptr<engine::Runtime> runtime;
  engine::Object* player = nullptr;

  Yard() {
    static bool registered = (engine::Log::setEchoToStderr(false), registerTypes(), true);
    (void)registered;
    Random::seed(7);
    runtime = std::make_unique<engine::Runtime>();
    engine::Object* floor = runtime->create("Floor");
    floor->setPosition({0, -0.5f, 0});
    floor->setLayer(engine::Layers::nameToLayer("Ground"));
    floor->add<engine::BoxCollider>()->setSize({yardSize, 1, yardSize});
    player = runtime->create("Player");
    player->setTag("Player");
    player->setLayer(engine::Layers::nameToLayer("Player"));
    auto* body = player->add<engine::Rigidbody>();
    body->isKinematic = true;
    player->add<engine::CapsuleCollider>()->setCenter({0, 1, 0});
  }
  static engine::Object& zombie() { return engine::AssetCatalogue::get().templateAt("Templates/Zombies/Zombie"); }

  // `count` zombies on a ring of rings around the player, every one of them after it.
  std::vector<ZombieBrain*> horde(int count, float inner = 15) {
    std::vector<ZombieBrain*> made;
    for (int i = 0; i < count; ++i) {
      float angle = static_cast<float>(i) * 2.39996f, radius = inner + std::sqrt(static_cast<float>(i)) * 2.5f;
      engine::Object* z = engine::instantiate(zombie(), {std::cos(angle) * radius, 0, std::sin(angle) * radius}, Quat::identity());
      made.push_back(z->get<ZombieBrain>());
    }
    runtime->frame(frameTime);
    for (ZombieBrain* b : made) b->setTarget(player);
    return made;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime->frame(frameTime);
  }
};

// Budget: 4 ms a frame at 1,000. Medians of 7 runs on a shared 15-core machine (load about 20),
// before and after the cheaper Euler rotations, bone posing and collider fingerprints:
//   100: 0.33 -> 0.31 ms   1,000: 1.60 -> 1.44 ms   2,000: 3.84 -> 3.40 ms
// Of the frame at 2,000 the Detour crowd update takes about 43%, physics 29% (Bullet's step 16%),
// posing the bones 21% and the animators 4%.
void BM_AwakeZombiesChasing(benchmark::State& state) {
  Yard yard;
  auto horde = yard.horde(static_cast<int>(state.range(0)));
  yard.frames(30);
  for (ZombieBrain* z : horde)
    if (z->object().position().y < -1) return state.SkipWithError("a zombie started off the floor and fell");
  for (auto _ : state) yard.runtime->frame(frameTime);
  state.SetLabel("one frame");
}
BENCHMARK(BM_AwakeZombiesChasing)->Arg(100)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(120);

// 1,000 awake zombies, and as many again asleep in far regions as the argument says.
void BM_AwakeBesideSleepingZombies(benchmark::State& state) {
  Yard yard;
  auto asleep = static_cast<int>(state.range(0));
  if (asleep > 0) {
    std::vector<engine::Object*> far;
    for (int i = 0; i < asleep; ++i)
      far.push_back(engine::instantiate(Yard::zombie(),
                                        {-110.0f + static_cast<float>(i % 100) * 2.2f, 0, -110.0f + static_cast<float>(i / 100) * 0.9f},
                                        Quat::identity()));
    yard.frames(1);  // they woke once, as a region's zombies do before it first sleeps
    for (engine::Object* z : far) z->setActive(false);
  }
  yard.horde(1000);
  yard.frames(30);
  for (auto _ : state) yard.runtime->frame(frameTime);
}
BENCHMARK(BM_AwakeBesideSleepingZombies)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_RegionIntervalPass(benchmark::State& state) {
  Yard yard;
  engine::Object* holder = yard.runtime->create("Regions");
  holder->setActive(false);
  auto* regions = holder->add<RegionManager>();
  regions->gridSize = {16, 16};
  regions->gridMin = {-1600, -1600};
  regions->gridMax = {1600, 1600};
  regions->playerRadius = 150;
  holder->setActive(true);
  regions->addPlayer(*yard.player);
  regions->checkPlayerRegion();
  for (auto _ : state) regions->checkPlayerRegion();
  state.SetLabel("256 regions");
}
BENCHMARK(BM_RegionIntervalPass)->Unit(benchmark::kMicrosecond);

void BM_ZombieDeath(benchmark::State& state) {
  Yard yard;
  auto horde = yard.horde(static_cast<int>(state.max_iterations));
  std::size_t next = 0;
  for (auto _ : state) horde[next++]->takeDamage(1000, {0, 1, 0});
  state.SetLabel("ragdoll switch, loot drop, death event");
}
BENCHMARK(BM_ZombieDeath)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_SpawnFullZoneOfFifty(benchmark::State& state) {
  int filled = 50;
  for (auto _ : state) {
    state.PauseTiming();
    Yard yard;
    yard.frames(1);
    engine::Object* o = yard.runtime->create("Zone");
    o->setActive(false);
    o->setPosition({0, 0, 60});
    o->setLocalScale({44, 4, 24});
    auto* zone = o->add<ZombieSpawnZoneScritp>();
    zone->zombieZone = engine::AssetCatalogue::get().load<ZombieSpawnZone>("Zones/Zombies/Townsfolk");
    zone->zombieTemplate = &Yard::zombie();
    zone->zombieSpawnChance = zone->newSpawnChance = 100;
    o->setActive(true);
    engine::NavMeshHit bakeFirst;
    engine::NavMesh::samplePosition({}, bakeFirst, 1, -1);  // the mesh is baked before timing
    state.ResumeTiming();
    zone->spawnZombies();
    filled = std::min(filled, zone->spawnedZombiesCount);
  }
  if (filled != 50) state.SkipWithError(("the zone filled " + std::to_string(filled) + " of its 50 points").c_str());
}
BENCHMARK(BM_SpawnFullZoneOfFifty)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
