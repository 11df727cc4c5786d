/*
 * Loads the horde scene headless in place of the fixture's own world, plays two seconds, and
 * compares the zombies' summed distance to the player before and after.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "game/items/pickups/item_script.h"
#include "game/world/loot/loot_zone_script.h"
#include "zombie_world.h"

// The horde scene as the build lists it, played headless: its zombies close in on the player.

namespace {

using namespace testing_support;

class HordeScene : public ZombieWorld {
 protected:
  HordeScene() {
    // Clears what the base fixture built, so the zombies and loot found later come from the scene.
    runtime->destroySceneObjects();
    auto& scenes = engine::Runtime::current().service<engine::SceneManager>();
    scenes.registerSceneFile(101, "horde", "Scenes/Horde");
    scenes.loadScene("horde");
    frames(2);
  }
};

TEST_F(HordeScene, ADozenDressedZombiesNoticeThePlayerAndCloseIn) {
  auto zombies = runtime->findAll<ZombieBrain>();
  ASSERT_GE(zombies.size(), 12u);
  auto* p = playerController::instance.get();
  ASSERT_NE(p, nullptr);
  float before = 0;
  for (ZombieBrain* z : zombies) before += Vec3::distance(z->object().position(), p->object().position());
  seconds(2);
  float after = 0;
  int hunting = 0;
  for (ZombieBrain* z : zombies) {
    after += Vec3::distance(z->object().position(), p->object().position());
    hunting += z->hasTarget;
  }
  EXPECT_GE(hunting, static_cast<int>(zombies.size()) / 2) << "the near ones sense the player";
  // The sum covers every zombie, so one that strays offsets the hunters' gain: with 6 of 12
  // hunting, the total must shrink by more than 9.
  EXPECT_LT(after, before - static_cast<float>(hunting) * 1.5f) << "each hunter came on by metres";
  EXPECT_FALSE(runtime->findAll<ItemScript>().empty()) << "the yard's loot lies out";
}

}  // namespace
