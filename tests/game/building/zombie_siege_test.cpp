#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>

#include "engine/assets/catalogue.h"
#include "engine/render/mesh_renderer.h"
#include "game/building/build_control_script.h"
#include "game/building/structure_script.h"
#include "game/integration/game_scene_fixture.h"
#include "game/items/build_item.h"
#include "game/player/input_manager.h"
#include "game/player/player_movement_handler.h"
#include "game/zombies/zombie_brain.h"

namespace {

// The shipped game scene with the player in the flat yard west of the town, where a foundation and a wall go
// up; places are given from the yard's middle on the ground.
class ZombieSiege : public testing_support::GameScene {
 protected:
  void SetUp() override {
    enter("siege");
    ASSERT_TRUE(finishLoading());
    player().cameraAnim->setEnabled(false);
    InputManager::justFired1 = InputManager::justFired2 = false;
  }

  Vec3 at(Vec3 local) const {
    Vec3 p{yard.x + local.x, 0, yard.z + local.z};
    p.y = groundUnder(p) + local.y;
    return p;
  }

  // Stands the player `back` metres behind the place (along -z) and turns the look onto it.
  void aimAt(Vec3 local, float back = 4) {
    Vec3 target = at(local);
    player().object().setPosition(at({local.x, 0, local.z - back}));
    player().object().setLocalRotation(Quat::identity());
    engine::Object& eye = *player().firstPersonCamera;
    eye.setLocalEulerAngles({});
    Vec3 from = eye.position();
    float pitch = std::atan2(from.y - target.y, std::hypot(target.x - from.x, target.z - from.z)) * 57.29578f;
    playerMovementHandler& look = *player().movementHandler;
    look.currentMouseLook = {0, -pitch};
    look.currentMouseLookOffset = 0;
    look.appliedMouseDelta = {};
    look.processLooking();
  }

  // Carries the build item, aims at the place and builds it there.
  structureScript* build(const std::string& title, Vec3 local) {
    auto item = std::dynamic_pointer_cast<BuildItem>(catalogueItem(title)->copyItem());
    item->generateData(player().object());
    EXPECT_TRUE(Inventory::instance->addItem(item));
    aimAt(local);
    item->equip();
    frames(30);
    auto& builder = *BuildControlScript::instance;
    auto* renderer = builder.currentStructure->child(0)->get<engine::MeshRenderer>();
    EXPECT_TRUE(renderer && renderer->materials.at(0) == builder.goodMat) << title << " is red";
    InputManager::justFired1 = true;
    for (int i = 0; i < 3 && builder.isBuilding; ++i) frame();
    EXPECT_FALSE(builder.isBuilding) << title;
    frames(3);
    auto all = engine::Runtime::current().findAll<structureScript>();
    return all.empty() ? nullptr : all.back();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  // A zombie of the game's template standing at the place, past its first frame.
  ZombieBrain& zombieAt(Vec3 local, float yaw) {
    auto& tmpl = engine::AssetCatalogue::get().templateAt("Templates/Zombies/Zombie");
    engine::Object* z = engine::instantiate(tmpl, at(local), Quat::euler(0, yaw, 0));
    frame();
    return *z->get<ZombieBrain>();
  }

  Vec3 local(Vec3 p) const { return {p.x - yard.x, p.y - groundUnder(p), p.z - yard.z}; }

  static constexpr Vec3 yard{-25, 0, 12};
};

// One chase from the zombie's start north of the wall to the player behind it, on the foundation: the
// places the zombie passed through, until its first blow lands on the player or the time runs out.
struct Chase {
  bool reached = false;
  float seconds = 0;
  float widestCrossing = 0;  // how far from the wall's middle the zombie passed the wall's line
};

TEST_F(ZombieSiege, AZombieWalksAroundAStandingWallToThePlayerAndStraightThroughWhereItWasBroken) {
  build("Foundation", {0, 0, 0});
  auto* wall = build("Wall", {0, 0.4f, 1.5f});
  ASSERT_TRUE(wall);
  const int wallHealth = wall->health;
  constexpr float wallLine = 1.5f, halfWidth = 1.5f;

  auto chase = [&] {
    player().object().setPosition(at({0, 0.4f, 0.7f}));
    ZombieBrain& z = zombieAt({0, 0, 6.5f}, 180);
    z.setTarget(&player().object());
    const int before = player().health;
    Chase run;
    float lastZ = local(z.object().position()).z;
    for (int i = 0; i < 8 * 60 && !run.reached; ++i) {
      frame();
      Vec3 p = local(z.object().position());
      if (lastZ > wallLine && p.z <= wallLine) run.widestCrossing = std::max(run.widestCrossing, std::abs(p.x));
      lastZ = p.z;
      run.reached = player().health == before - z.attackPower;
      run.seconds = (i + 1) / 60.0f;
    }
    engine::destroy(&z.object());
    frame();
    return run;
  };

  // The carved mesh sends the zombie round the wall's end; the wall takes no blow, the player does.
  Chase around = chase();
  EXPECT_TRUE(around.reached) << "no blow landed on the player in " << around.seconds << " s";
  EXPECT_GT(around.widestCrossing, halfWidth) << "the zombie passed the wall's line within its width";
  EXPECT_EQ(wall->health, wallHealth);

  // Broken, the wall leaves the mesh whole again: the zombie comes straight through and sooner.
  wall->takeDamage(wall->health, {});
  frames(2);
  Chase through = chase();
  EXPECT_TRUE(through.reached);
  EXPECT_LT(through.widestCrossing, 0.5f);
  EXPECT_LT(through.seconds, around.seconds);
}

}  // namespace
