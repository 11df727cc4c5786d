/*
 * Checks the damage an explosion deals, first through the falloff calculation alone and then with
 * real blasts in the combat world. The scene tests place hit counters around a blast, run frames
 * past its timer and read what each counter recorded. Position, radius, damage and timer are all
 * set before the first frame runs.
 */
#include <gtest/gtest.h>

#include "game/combat/explosion_script.h"
#include "game/combat/combat_fixture.h"

namespace {

using testing_support::CombatWorld;
using testing_support::HitCounter;

TEST(ExplosionDamage, FullUpToAUnitShortOfTheEdgeThenFallingAway) {
  struct Case {
    float maxDamage, distance;
    int damage;
  };
  // The last unit of the radius scales linearly: at 9.5 of 10, half of 100 is 50. Halves round to
  // the even number, so 2.5 gives 2 and 3.5 gives 4.
  for (Case c : {Case{100, 0, 100}, Case{100, 8.5f, 100}, Case{100, 9.5f, 50}, Case{100, 9.75f, 25},
                 Case{100, 10, 0}, Case{100, 12, 0}, Case{5, 9.5f, 2}, Case{7, 9.5f, 4}})
    EXPECT_EQ(ExplosionScript::damageAt(c.maxDamage, 10, c.distance), c.damage)
        << c.maxDamage << " at " << c.distance;
}

class Explosions : public CombatWorld {
 protected:
  // A thing that takes hits, its root at `at` and one shape there.
  HitCounter* thing(Vec3 at, const std::string& tag = "Untagged") {
    engine::Object* root = runtime->create("Thing");
    root->setTag(tag);
    root->setPosition(at);
    auto* counter = root->add<HitCounter>();
    runtime->create("Shape", root)->add<engine::SphereCollider>()->setRadius(0.2f);
    return counter;
  }
  void explode(Vec3 at, float timer) {
    auto* blast = runtime->create("Explosion")->add<ExplosionScript>();
    blast->object().setPosition(at);
    blast->radius = 10;
    blast->maxDamage = 100;
    blast->timer = timer;
  }
};

TEST_F(Explosions, HurtWhatIsInRangeAfterTheirTimerAndNothingOutside) {
  Vec3 centre{100, 0, 0};
  HitCounter* close = thing(centre + Vec3{3, 0, 0}, "Zombie");
  // Distance counts to the shape's centre: 9.5 gives 50, whereas its near surface at 9.3 would
  // give 70.
  HitCounter* edge = thing(centre + Vec3{0, 0, 9.5f});
  HitCounter* outside = thing(centre + Vec3{0, 0, -10.5f});
  // Has a shape but nothing that takes damage, so the blast must pass over it.
  engine::Object* bodyless = runtime->create("Rock");
  bodyless->setPosition(centre + Vec3{1, 0, 0});
  bodyless->add<engine::BoxCollider>();
  explode(centre, 1);
  seconds(0.9f);
  EXPECT_TRUE(close->hits.empty()) << "not before its timer";
  seconds(0.2f);
  EXPECT_EQ(close->hits, std::vector<int>{100});
  EXPECT_EQ(edge->hits, std::vector<int>{50});
  EXPECT_TRUE(outside->hits.empty());
}

TEST_F(Explosions, ThePlayerIsHurtThroughItsOwnObjectAndEveryShapeCounts) {
  player->setTag("Player");
  player->add<engine::CapsuleCollider>()->setCenter({0, 1, 0});
  controller->health = 100;
  HitCounter* twoShapes = thing({0, 0, 4});
  runtime->create("Second", &twoShapes->object())->add<engine::SphereCollider>()->setRadius(0.2f);
  explode({0, 0, 2}, 0);
  frames(2);
  EXPECT_EQ(controller->health, 0);
  EXPECT_EQ(twoShapes->hits, (std::vector<int>{100, 100}));
}

}  // namespace
