#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ashgrove/register.h"
#include "engine/app/application.h"
#include "engine/assets/catalogue.h"
#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/shapes.h"
#include "game/persistence/save_data.h"
#include "game/player/player_controller.h"
#include "game/world/regions/region_manager.h"
#include "game/zombies/zombie_brain.h"
#include "game/zombies/zombie_spawn_zone_scritp.h"
#include "support/blocks.h"
#include "support/runtime_fixture.h"

namespace testing_support {

// A small walled yard for zombies: a 40 by 40 floor at height 0, a player to go after, the zombie
// template of the game's data, and the real physics and navigation mesh under them.
class ZombieWorld : public RuntimeTest {
 protected:
  ZombieWorld() {
    static bool registered = (registerTypes(), true);
    (void)registered;
    engine::Application::setPersistentDataPath(dataDir.path);
    SaveData::setCurrent(std::make_shared<SaveData>());
    block(*runtime, "Floor", {0, -0.5f, 0}, {40, 1, 40}, "Ground");
  }

  // A player the way zombies meet it: a capsule on the "Player" layer, tagged "Player".
  playerController& makePlayer(Vec3 at) {
    engine::Object* p = runtime->create("Player");
    p->setTag("Player");
    p->setLayer(engine::Layers::nameToLayer("Player"));
    p->setPosition(at);
    auto* body = p->add<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* capsule = p->add<engine::CapsuleCollider>();
    capsule->setCenter({0, 0.9f, 0});
    capsule->setHeight(1.8f);
    capsule->setRadius(0.4f);
    player = p->add<playerController>();
    // Zombies here notice by their own sensors; a test that tries the player's notice sphere widens it.
    player->detectableDist = 1;
    return *player;
  }

  static engine::Object& zombieTemplate() { return engine::AssetCatalogue::get().templateAt("Templates/Zombies/Zombie"); }

  // A zombie standing at a point, past its first frame.
  ZombieBrain& spawn(Vec3 at, float yaw = 0) {
    engine::Object* z = engine::instantiate(zombieTemplate(), at, Quat::euler(0, yaw, 0));
    frames(1);
    return *z->get<ZombieBrain>();
  }

  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

  static bool inState(const ZombieBrain& z, const engine::Ref<ZombieState>& s) { return z.state == s.get(); }

  TempDir dataDir;
  engine::Ref<playerController> player;
};

}  // namespace testing_support
