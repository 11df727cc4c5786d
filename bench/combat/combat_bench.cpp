#include <benchmark/benchmark.h>

#include <memory>

#include "app/ashgrove/register.h"
#include "engine/assets/catalogue.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/shapes.h"
#include "engine/render/camera.h"
#include "game/combat/effect_pool.h"
#include "game/combat/weapon_script.h"
#include "game/inventory/inventory.h"
#include "game/items/firearm_item.h"
#include "game/persistence/save_data.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/player_controller.h"
#include "game/zombies/zombie_brain.h"

// The cost of one gunshot (ray, damage or hole, effects, record) and of one punch, in a small
// range: the player, a wall 10 m ahead and a target that takes hits.

namespace {

struct Range {
  Range() {
    engine::Log::setEchoToStderr(false);
    static bool registered = (registerTypes(), true);
    (void)registered;
    SaveData::setCurrent(std::make_shared<SaveData>());
    runtime.create("Manager")->add<SaveLoadManager>()->setEnabled(false);
    player = runtime.create("Player");
    weapons = player->add<weaponScript>();
    controller = player->add<playerController>();
    controller->weaponManager = weapons;
    player->add<Inventory>()->space = 12;
    engine::Object* torso = runtime.create("UpperTorso", player);
    torso->setLocalPosition({0, 1.6f, 0});
    engine::Object* eye = runtime.create("Camera", torso);
    eye->add<engine::Camera>();
    controller->firstPersonCamera = eye;
    controller->rightHand = runtime.create("RightHand", eye);
    controller->attackRange = 2;
    controller->ignoreHitLayer = weapons->layermask = -790469;
    auto& catalogue = engine::AssetCatalogue::get();
    controller->debrisEffect = &catalogue.templateAt("ParticleEffects/StoneDebris");
    controller->bloodParticles = &catalogue.templateAt("ParticleEffects/Blood");
    weapons->bulletholeTemplate = &catalogue.templateAt("Templates/Effects/BulletHole");
    weapons->weaponParent = runtime.create("WeaponHolder", torso);
    engine::Object* floor = runtime.create("Floor");
    floor->setPosition({0, -0.5f, 0});
    floor->setLayer(engine::Layers::nameToLayer("Ground"));
    floor->add<engine::BoxCollider>()->setSize({60, 1, 60});
    engine::Object* wall = runtime.create("Wall");
    wall->setPosition({0, 1.6f, 10.5f});
    wall->setLocalScale({20, 20, 1});
    wall->add<engine::BoxCollider>();
    runtime.frame(1.0f / 60);
  }
  // A zombie of the game straight ahead that outlasts any number of hits, as the player outlasts its.
  ZombieBrain* zombieAt(float distance) {
    engine::Object* z = engine::instantiate(engine::AssetCatalogue::get().templateAt("Templates/Zombies/Zombie"),
                                            {0, 0, distance}, Quat::euler(0, 180, 0));
    runtime.frame(1.0f / 60);
    auto* brain = z->get<ZombieBrain>();
    brain->health = 1 << 30;
    controller->health = 1 << 30;
    return brain;
  }
  void holdRifle() {
    for (const auto& item : SaveLoadManager::instance->AllItems)
      if (item->title == "Rifle") rifle = std::static_pointer_cast<FirearmItem>(item->copyItem());
    rifle->generateData(*runtime.create("Scratch"));
    rifle->equip(*playerController::instance);
    runtime.frame(1.0f / 60);
    weapons->Aim();
  }
  void fire() {
    rifle->currentMag->currentAmmo = 30;
    weapons->canShoot = true;
    weapons->shoot();
  }
  // Shots as the game fires them, one in a frame; only the shot is timed.
  void fireEachFrame(benchmark::State& state) {
    for (int i = 0; i < 300; ++i) {  // fills the pools
      fire();
      runtime.frame(1.0f / 60);
    }
    for (auto _ : state) {
      fire();
      state.PauseTiming();
      runtime.frame(1.0f / 60);
      state.ResumeTiming();
    }
  }

  engine::Runtime runtime;
  engine::Object* player = nullptr;
  weaponScript* weapons = nullptr;
  playerController* controller = nullptr;
  std::shared_ptr<FirearmItem> rifle;
};

// A round into the wall: a pooled hole and pooled debris once the pools are full.
void BM_ShotAtAWall(benchmark::State& state) {
  Range range;
  range.holdRifle();
  range.fireEachFrame(state);
}
BENCHMARK(BM_ShotAtAWall)->Unit(benchmark::kMicrosecond);

// A round into a zombie: its damage and a pooled blood burst.
void BM_ShotAtAZombie(benchmark::State& state) {
  Range range;
  ZombieBrain* zombie = range.zombieAt(8);
  range.holdRifle();
  range.fireEachFrame(state);
  benchmark::DoNotOptimize(zombie->health);
}
BENCHMARK(BM_ShotAtAZombie)->Unit(benchmark::kMicrosecond);

// A punch on a zombie in reach: the swing's start, then the one frame in which the blow lands (its ray,
// the damage, the blood), which also runs that frame of the small range around it.
void BM_PunchThatLands(benchmark::State& state) {
  Range range;
  ZombieBrain* zombie = range.zombieAt(1.8f);
  for (auto _ : state) {
    range.controller->attack();
    state.PauseTiming();
    range.runtime.frame(0.14f);
    state.ResumeTiming();
    range.runtime.frame(0.02f);  // the blow lands 0.15 s in
    state.PauseTiming();
    range.runtime.frame(0.4f);  // the rest of the swing
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(zombie->health);
}
BENCHMARK(BM_PunchThatLands)->Unit(benchmark::kMicrosecond);

}  // namespace
