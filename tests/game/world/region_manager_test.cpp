/*
 * Checks the grid that divides the world into regions: which region an object is sorted into, when
 * regions wake or sleep, and what they switch. build() makes a small grid whose numbers can be
 * worked out by hand. Distance tests hand over a player and run 61 frames, enough to pass one
 * check interval of a second; the others call setRegionActive() directly and look at the result at
 * once. World objects and pooled ones are switched as a whole, built structures only in their
 * renderers.
 */
#include <gtest/gtest.h>

#include "app/ashgrove/register.h"
#include "engine/render/mesh_renderer.h"
#include "game/building/structure_script.h"
#include "game/world/regions/region_manager.h"
#include "support/runtime_fixture.h"

// The region grid: sorting world objects, waking and sleeping regions with the player's distance.

namespace {

using namespace testing_support;

class Regions : public RuntimeTest {
 protected:
  // A 2 by 2 grid over (0, 0)-(100, 100), its trees under one parent.
  RegionManager& build(std::vector<Vec3> treesAt, float playerRadius = 10) {
    // tree() looks this parent up by name, so tree(i) is the tree at treesAt[i].
    engine::Object* parent = runtime->create("Trees");
    for (Vec3 at : treesAt) runtime->create("Tree", parent)->setPosition(at);
    engine::Object* holder = runtime->create("Regions");
    holder->setActive(false);  // fields first, then the manager is created
    auto* m = holder->add<RegionManager>();
    m->trees = {parent};
    // Two tiles over 100 units make each region 50 by 50, with centres at 25 and 75.
    m->gridSize = {2, 2};
    m->gridMin = {0, 0};
    m->gridMax = {100, 100};
    // The height of the region centres, which counts in the distance to a player.
    m->yPos = 5;
    m->playerRadius = playerRadius;
    m->regionCheckInterval = 1;
    holder->setActive(true);
    return *m;
  }
  engine::Object* tree(int i) { return runtime->findByName("Trees")->child(i); }
};

// Region 1 is column 1, row 0: x from 50 to 100, z from 0 to 50. The rectangle's nodes and the
// grid positions are two-dimensional, so their y stands for the world's z. The tree at (10, 90) is
// in column 0, row 1, and lands in list 0 + 2 x 1 = 2.
TEST_F(Regions, AreBuiltColumnByColumnWithTheirRectanglesCentresAndRadii) {
  RegionManager& m = build({{75, 0, 25}, {50, 0, 25}, {10, 0, 90}, {150, 0, 10}});
  EXPECT_EQ(RegionManager::instance.get(), &m);
  EXPECT_EQ(m.tileSize.x, 50);
  EXPECT_EQ(m.tileSize.y, 50);
  ASSERT_EQ(m.allRegions.size(), 4u);
  const WorldRegion& one = m.allRegions[1];
  EXPECT_EQ(one.gridPosition.x, 1);
  EXPECT_EQ(one.gridPosition.y, 0);
  EXPECT_EQ(one.position.x, 75);
  EXPECT_EQ(one.position.y, 5);
  EXPECT_EQ(one.position.z, 25);
  EXPECT_EQ(one.nodes[0].x, 50);
  EXPECT_EQ(one.nodes[0].y, 0);
  EXPECT_EQ(one.nodes[1].x, 100);
  EXPECT_EQ(one.nodes[1].y, 50);
  // As long as a tile's side, and so more than the 35.4 from the centre to a corner: the circle
  // covers its whole rectangle.
  EXPECT_EQ(one.radius, 50);
  EXPECT_TRUE(one.visible);
  EXPECT_EQ(m.allRegions[2].gridPosition.y, 1) << "index = column + columns x row";
  // The list of world objects keeps all four trees, including the two that no region takes.
  ASSERT_EQ(m.allWorldObjects.size(), 4u);
  EXPECT_EQ(m.allRegionsObjects[1].size(), 1u);
  EXPECT_EQ(m.allRegionsObjects[1][0].get(), tree(0));
  EXPECT_EQ(m.allRegionsObjects[2][0].get(), tree(2));
  std::size_t sorted = 0;
  for (const auto& list : m.allRegionsObjects) sorted += list.size();
  EXPECT_EQ(sorted, 2u) << "a tree on the border at x = 50 and one outside the grid belong to no region";
}

TEST_F(Regions, WakeWithinTheirRadiusPlusThePlayersAndSleepAtExactlyThatDistance) {
  RegionManager& m = build({{25, 0, 25}, {75, 0, 25}, {50, 0, 25}});
  engine::Object* player = runtime->create("Player");
  // region 0's centre is (25, 5, 25); radius 50 + player radius 10
  player->setPosition({25 - 60, 5, 25});
  // Two intervals pass with the player out of range, yet nothing sleeps, since no player has been
  // added.
  frames(120);
  EXPECT_TRUE(m.allRegions[0].visible) << "no test before the player is handed over";
  m.addPlayer(*player);
  frames(61);
  EXPECT_FALSE(m.allRegions[0].visible) << "at exactly radius + playerRadius it sleeps";
  EXPECT_FALSE(tree(0)->activeSelf());
  EXPECT_FALSE(tree(1)->activeSelf());
  EXPECT_TRUE(tree(2)->activeSelf()) << "on a border: never switched";
  // 59.5 from the centre is under the limit of 60, so region 0 wakes, while region 1's centre is
  // 109.5 away and stays asleep.
  player->setPosition({25 - 59.5f, 5, 25});
  frames(61);
  EXPECT_TRUE(m.allRegions[0].visible);
  EXPECT_TRUE(tree(0)->activeSelf());
  EXPECT_FALSE(tree(1)->activeSelf());
  // high above the centre: farther than the horizontal distance alone
  player->setPosition({25, 5 + 61, 25});
  frames(61);
  EXPECT_FALSE(m.allRegions[0].visible);
  m.removePlayer(*player);  // the player died: regions stay as they are
  // At the very centre of region 0, where a test would wake it if the removed player still
  // counted.
  player->setPosition({25, 5, 25});
  frames(121);
  EXPECT_FALSE(m.allRegions[0].visible);
}

TEST_F(Regions, EveryPlayerWakesTheRegionsAroundItAndOneDestroyedDropsOut) {
  RegionManager& m = build({});
  // at region 0's centre and at region 3's, 70.7 m apart: each wakes its own corner but not the other's
  engine::Object* west = runtime->create("West");
  engine::Object* east = runtime->create("East");
  west->setPosition({25, 5, 25});
  // 200 from region 3's centre, and the west player is 70.7 from it, so neither reaches it within
  // 60.
  east->setPosition({75 + 200, 5, 75});
  m.addPlayer(*west);
  m.addPlayer(*east);
  m.addPlayer(*east);
  EXPECT_EQ(m.players.size(), 2u) << "a player is handed over once";
  frames(61);
  EXPECT_TRUE(m.allRegions[0].visible);
  EXPECT_FALSE(m.allRegions[3].visible);
  east->setPosition({75, 5, 75});
  frames(61);
  EXPECT_TRUE(m.allRegions[0].visible);
  EXPECT_TRUE(m.allRegions[3].visible);
  // Destroyed without removePlayer(): the next test has to drop the entry by itself.
  runtime->destroy(west);
  frames(61);
  EXPECT_EQ(m.players.size(), 1u);
  EXPECT_FALSE(m.allRegions[0].visible);
  EXPECT_TRUE(m.allRegions[3].visible);
}

TEST_F(Regions, PoolsSwitchWithTheirRegionSkippingWhatIsGoneAndReportMissingLists) {
  RegionManager& m = build({});
  engine::Object* zombie = runtime->create("Zombie");
  engine::Object* gone = runtime->create("Gone");
  engine::Object* item = runtime->create("Item");
  // The object that will be destroyed goes in first, so the zombie is switched only if the loop
  // carries on past the dead entry.
  m.addZombieToPool(0, gone);
  m.addZombieToPool(0, zombie);
  m.addItemToPool(0, item);
  runtime->destroy(gone);
  m.setRegionActive(0, false);
  EXPECT_FALSE(zombie->activeSelf());
  EXPECT_FALSE(item->activeSelf());
  m.setRegionActive(0, true);
  EXPECT_TRUE(zombie->activeSelf());
  m.removeZombieFromPool(0, zombie);
  m.setRegionActive(0, false);
  EXPECT_TRUE(zombie->activeSelf()) << "out of the pool, out of the region's reach";
  LogCapture log;
  // The grid has pools 0 to 3. An index beyond them is logged, and the item stays in pool 0.
  m.removeItemFromPool(7, item);
  EXPECT_TRUE(log.contains("no list by this poolIndex exists"));
  EXPECT_EQ(m.allItemPools[0].size(), 1u);
}

TEST_F(Regions, ABuiltStructureSleepsWithItsRegionOutOfSightOnly) {
  RegionManager& m = build({});
  engine::Object* wall = runtime->create("Wall");
  // The wall is added to no pool; its position inside region 0's rectangle is what ties it to the
  // region.
  wall->setPosition({25, 0, 25});
  wall->add<structureScript>();
  // The renderer sits on a child, so hiding the structure has to reach down its hierarchy.
  engine::Object* plank = runtime->create("Plank", wall);
  auto* drawn = plank->add<engine::MeshRenderer>();
  engine::Object* far = runtime->create("Far wall");
  far->setPosition({75, 0, 75});
  far->add<structureScript>();
  auto* farDrawn = far->add<engine::MeshRenderer>();
  m.setRegionActive(0, false);
  EXPECT_FALSE(drawn->enabled());
  EXPECT_TRUE(wall->activeSelf()) << "its shapes and scripts stay";
  EXPECT_TRUE(farDrawn->enabled()) << "another region's";
  m.setRegionActive(0, true);
  EXPECT_TRUE(drawn->enabled());
}

TEST_F(Regions, AGridWithoutRegionsReportsEveryTest) {
  RegionManager& m = build({});
  m.allRegions.clear();
  // Without a player no test would run, and so nothing would be logged.
  m.addPlayer(*runtime->create("Player"));
  LogCapture log;
  frames(61);
  EXPECT_TRUE(log.contains("all regions array is null"));
}

}  // namespace
