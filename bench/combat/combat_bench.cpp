#include <benchmark/benchmark.h>

#include <memory>

#include "app/ashgrove/register.h"
#include "common/damageable.h"
#include "engine/assets/catalogue.h"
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

// The cost of one gunshot (ray, damage or hole, effects, record) and of one punch, in a small
// range: the player, a wall 10 m ahead and a target that takes hits.

namespace {

class Target : public engine::Behaviour, public IDamageable {
 public:
  int hits = 0;
  void takeDamage(int, Vec3) override { ++hits; }
};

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
    engine::Object* wall = runtime.create("Wall");
    wall->setPosition({0, 1.6f, 10.5f});
    wall->setLocalScale({20, 20, 1});
    wall->add<engine::BoxCollider>();
    runtime.frame(1.0f / 60);
  }
  // Something that takes hits straight ahead, tagged as a zombie.
  Target* zombieAt(float distance) {
    engine::Object* root = runtime.create("Zombie");
    root->setTag("Zombie");
    root->setPosition({0, 1.6f, distance});
    root->add<engine::SphereCollider>()->radius = 0.4f;
    runtime.frame(1.0f / 60);
    return root->add<Target>();
  }
  void holdRifle() {
    for (const auto& item : SaveLoadManager::instance->AllItems)
      if (item->title == "Rifle") rifle = std::static_pointer_cast<FirearmItem>(item->copyItem());
    rifle->generateData(*runtime.create("Scratch"));
    rifle->equip();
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
  Target* zombie = range.zombieAt(8);
  range.holdRifle();
  range.fireEachFrame(state);
  benchmark::DoNotOptimize(zombie->hits);
}
BENCHMARK(BM_ShotAtAZombie)->Unit(benchmark::kMicrosecond);

// A punch from the press to the blow landing on a zombie in reach: the swing routine, its ray,
// the damage and the blood. The frame that carries it runs the small range around it.
void BM_PunchThatLands(benchmark::State& state) {
  Range range;
  Target* zombie = range.zombieAt(1.5f);
  for (auto _ : state) {
    range.controller->attack();
    range.runtime.frame(0.16f);  // the blow lands 0.15 s in
    state.PauseTiming();
    range.runtime.frame(0.4f);  // the rest of the swing
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(zombie->hits);
}
BENCHMARK(BM_PunchThatLands)->Unit(benchmark::kMicrosecond);

}  // namespace
