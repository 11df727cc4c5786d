/*
 * Plays out blows with fists and held tools against zombies, crates and trees at set distances. A
 * call to attack or a held button starts a swing, the blow lands a moment later, and the player is
 * free again after that. The tests therefore step time to just before and just after those
 * moments. Outcomes show in health, in a HitCounter's list and in the number of pooled effect
 * copies.
 */
#include <gtest/gtest.h>

#include "game/combat/effect_pool.h"
#include "game/combat/combat_fixture.h"
#include "game/items/pickups/item_script.h"
#include "game/items/weapon_item.h"

namespace {

using testing_support::CombatWorld;
using testing_support::HitCounter;

class Melee : public CombatWorld {
 protected:
  // One swing (or punch) played out in full.
  void swing() {
    controller->attack();
    seconds(1.1f);
  }
  std::shared_ptr<WeaponItem> hold(const std::string& title) {
    auto weapon = recordedCopyOf<WeaponItem>(title);
    controller->EquipItem(weapon);
    return weapon;
  }
  std::size_t copies(const engine::Ref<engine::Object>& effect) const {
    // Without a pool no effect can have been copied, so the count is 0 and a test may ask before
    // the first blow.
    return effectPool::instance ? effectPool::instance->copiesOf(*effect) : 0;
  }
};

TEST_F(Melee, APunchLandsWithinReachAndNotBeyond) {
  ZombieBrain& near = zombie(1.5f);
  int before = near.health;
  controller->attack();
  EXPECT_TRUE(controller->attacking);
  // The checks stand either side of the 0.15 s blow, at 0.1 and 0.2 s, and the last one at 0.55 s
  // is past the 0.5 s end of the punch.
  seconds(0.1f);
  EXPECT_EQ(near.health, before) << "the fist lands 0.15 s in";
  seconds(0.1f);
  EXPECT_EQ(near.health, before - 20);
  EXPECT_EQ(near.target.get(), player) << "and the zombie turns on the player";
  EXPECT_TRUE(sounding(controller->PunchSound));
  EXPECT_TRUE(controller->crosshair->enabled());
  EXPECT_EQ(copies(controller->bloodParticles), 1u);
  EXPECT_EQ(copies(controller->debrisEffect), 0u) << "zombies bleed, no debris";
  seconds(0.35f);
  EXPECT_FALSE(controller->attacking) << "free again 0.5 s after the start";

  runtime->destroy(&near.object());
  HitCounter* far = target(2.5f, 100);
  frames(1);
  controller->attack();
  seconds(0.2f);
  EXPECT_TRUE(far->hits.empty());
  EXPECT_TRUE(sounding(controller->hitAirSound));
  EXPECT_EQ(copies(controller->debrisEffect), 0u) << "a punch into the air leaves nothing";
  seconds(1);

  hold("Baseball Bat");
  swing();
  EXPECT_TRUE(far->hits.empty()) << "a bat reaches no further than a fist";
  runtime->destroy(&far->object());
  ZombieBrain& inReach = zombie(1.5f);
  int health = inReach.health;
  swing();
  EXPECT_EQ(inReach.health, health - 25);
}

TEST_F(Melee, HoldingTheFireButtonRepeatsTheSwing) {
  HitCounter* crate = target(1.5f, 1000);
  auto bat = hold("Baseball Bat");
  bat->canChop = true;  // so the crate counts the blows
  controller->isFiring1 = true;
  seconds(3.05f);
  controller->isFiring1 = false;
  // Adding 0.5 before the cut to a whole number rounds to the nearest: a use time of 0.8 s would
  // give 3.81 + 0.5, so 4 blows.
  EXPECT_EQ(static_cast<int>(crate->hits.size()), static_cast<int>(3.05f / bat->useAnimTime + 0.5f));
}

TEST_F(Melee, AWeaponPutAwayBeforeTheBlowLandsHitsNothing) {
  HitCounter* crate = target(1.5f, 100);
  hold("Fire Axe");
  controller->attack();
  // Enough frames for the swing to be under way, but the axe is gone before its blow is due.
  frames(5);
  controller->UnequipItem();
  seconds(1.1f);
  EXPECT_TRUE(crate->hits.empty());
  EXPECT_FALSE(controller->attacking);
}

TEST_F(Melee, DamageDependsOnTheToolAndWhatItHits) {
  struct Case {
    const char* weapon;  // empty: bare hands
    bool chop;
    int damage;
    int onTree, onStructure;
  };
  // The figures fit 1.5 times the damage on a tree for a chopping tool and 0.3 times for others,
  // with fractions dropped: 52.5 gives 52 and 10.5 gives 10. Structures take 0.75 times from a
  // chopping tool, 26.25 giving 26, and nothing from others.
  for (Case c : {Case{"", false, 20, 6, 0}, Case{"Fire Axe", true, 35, 52, 26}, Case{"Baseball Bat", false, 35, 10, 0}}) {
    SCOPED_TRACE(c.weapon);
    controller->UnequipItem();
    if (*c.weapon) {
      auto weapon = hold(c.weapon);
      weapon->damage = c.damage;
      weapon->canChop = c.chop;
    }
    // New effect templates for each case start with no copies in the pool, so the counts below
    // belong to this case alone.
    controller->woodDebrisEffect = effect("Wood");
    controller->debrisEffect = effect("Stone");
    treeScript* trunk = tree(1.5f, 1000);
    frames(1);
    swing();
    EXPECT_EQ(trunk->health, 1000 - c.onTree);
    EXPECT_EQ(copies(controller->woodDebrisEffect), 1u);
    runtime->destroy(&trunk->object());

    HitCounter* structure = target(1.5f, 100);
    frames(1);
    swing();
    // A blow that does no damage leaves the list empty; it does not record a hit of 0.
    EXPECT_EQ(structure->hits, c.onStructure ? std::vector<int>{c.onStructure} : std::vector<int>{});
    EXPECT_EQ(copies(controller->debrisEffect), 1u) << "debris either way";
    runtime->destroy(&structure->object());
    frames(1);
  }
}

TEST_F(Melee, AnAxeFellsATreeWhichDropsItsLootOnceAndGoes) {
  treeScript* trunk = tree(1.5f, 60);
  auto* loot = trunk->object().add<dropLoot>();
  loot->drops = {catalogueItem("Wood Planks")};
  loot->chances = {100};
  trunk->lootScript = loot;
  // The tree is destroyed at the end, so the last check needs a Ref, which turns false, and not
  // the raw trunk pointer.
  engine::Ref<engine::Object> fallen = &trunk->object();
  hold("Fire Axe");  // 52 a swing
  swing();
  EXPECT_FALSE(trunk->isCut);
  EXPECT_TRUE(trunk->rb->isKinematic);
  // The first swing left 60 - 52 = 8 health. The second takes it to -44, and the body stops being
  // kinematic so that it can fall.
  swing();
  EXPECT_TRUE(trunk->isCut);
  EXPECT_FALSE(trunk->rb->isKinematic);
  EXPECT_TRUE(trunk->rb->useGravity);
  EXPECT_EQ(runtime->findAll<ItemScript>().size(), 1u) << "the planks";
  trunk->takeDamage(6);  // a falling tree still takes hits, and nothing more
  EXPECT_EQ(runtime->findAll<ItemScript>().size(), 1u);
  // Health is not held at 0: it goes on down to -50, while the loot stays at one drop.
  EXPECT_EQ(trunk->health, 60 - 104 - 6);
  seconds(2);
  EXPECT_LT(trunk->object().up().y, 0.99f) << "tipping over";
  seconds(3.1f);
  EXPECT_FALSE(fallen) << "gone 5 s after it fell";
}

TEST_F(Melee, TheBlowtorchWorksOncePerUseWhileHeldAndShowsItsFlame) {
  ZombieBrain& walker = zombie(1.5f);
  int health = walker.health;
  auto torch = recordedCopyOf<WeaponItem>("Blowtorch");  // 0.5 s a use
  controller->EquipItem(torch);
  frames(1);
  engine::Object* flame = controller->go->child(1);
  EXPECT_FALSE(flame->activeSelf());
  testing_support::LogCapture log;
  InputManager::firing1 = true;
  frames(1);
  EXPECT_TRUE(flame->activeSelf());
  EXPECT_TRUE(controller->handsAnim == nullptr || controller->handsAnim->getBool("isUsing"));
  EXPECT_TRUE(log.contains("Clicking"));
  seconds(2.05f);
  // Uses fall at 0.5, 1, 1.5 and 2 s, which makes four. One at the moment of the press would have
  // made five.
  EXPECT_EQ(walker.health, health - 4 * torch->damage) << "one blow each 0.5 s";
  InputManager::firing1 = false;
  frames(1);
  EXPECT_FALSE(flame->activeSelf());
  EXPECT_TRUE(log.contains("NotClicking"));
  // Letting go resets the timer, so part of an interval is not carried over to the next use.
  EXPECT_FLOAT_EQ(controller->utilitiesTimer, 0);
}

}  // namespace
