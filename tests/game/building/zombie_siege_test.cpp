#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "building_yard.h"
#include "engine/assets/catalogue.h"
#include "game/zombies/zombie_brain.h"

namespace {

// A foundation and a wall in the yard (building_yard.h), and zombies of the game's template.
class ZombieSiege : public testing_support::BuildingYard {
 protected:
  void SetUp() override { enterYard("siege"); }

  // Carries the build item, aims at the place and builds it there.
  structureScript* build(const std::string& title, Vec3 local) {
    aimAt(local);
    startBuilding(carry(title), 30);
    return placeHere();
  }

  // A zombie of the game's template standing at the place, past its first frame.
  ZombieBrain& zombieAt(Vec3 local, float yaw) {
    auto& tmpl = engine::AssetCatalogue::get().templateAt("Templates/Zombies/Zombie");
    engine::Object* z = engine::instantiate(tmpl, at(local), Quat::euler(0, yaw, 0));
    frame();
    return *z->get<ZombieBrain>();
  }

  Vec3 local(Vec3 p) const { return {p.x - yard.x, p.y - groundUnder(p), p.z - yard.z}; }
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
