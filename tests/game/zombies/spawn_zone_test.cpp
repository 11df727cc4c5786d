#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/mesh_renderer.h"
#include "game/items/pickups/drop_loot.h"
#include "game/zombies/zombie_outfit.h"
#include "zombie_world.h"

// Spawn zones of the game's data over the yard: the candidate grid, dressing, loot and refills.

namespace {

using namespace testing_support;

class SpawnZone : public ZombieWorld {
 protected:
  // The object's position is the centre of the box and its scale the size in metres. The object
  // belongs to the runtime, so the returned reference holds only as long as the runtime keeps it.
  ZombieSpawnZoneScritp& zone(Vec3 centre, Vec3 scale, float chance, float density = 1) {
    engine::Object* o = runtime->create("Zone");
    o->setTag("zombiezone");
    o->setPosition(centre);
    o->setLocalScale(scale);
    auto* z = o->add<ZombieSpawnZoneScritp>();
    z->zombieZone = engine::AssetCatalogue::get().load<ZombieSpawnZone>("Zones/Zombies/Townsfolk");
    z->zombieTemplate = &zombieTemplate();
    z->zombieSpawnChance = chance;
    z->zombieDensity = density;
    z->lootChance = 49.5f;
    z->awake();  // the box's placement and scale are set after it was created
    return *z;
  }
  // A killed zombie loses its brain at once, so bodies still lying about are not in this list.
  std::vector<ZombieBrain*> zombies() const { return runtime->findAll<ZombieBrain>(); }
};

TEST_F(SpawnZone, FillsEveryClearPointOfItsGridWithADressedZombieCarryingOneItem) {
  ZombieSpawnZoneScritp& z = zone({0, 0, 0}, {20, 4, 20}, 100);
  frames(2);
  EXPECT_EQ(z.yPos, 2);
  EXPECT_EQ(z.spawnedZombiesSlots.size(), 400u);
  EXPECT_EQ(z.MaxSpawnZombiesCount, 16);
  EXPECT_EQ(z.spawnedZombiesCount, 16);
  EXPECT_EQ(z.respawnTimeInterval, 5);
  auto all = zombies();
  ASSERT_EQ(all.size(), 16u);
  std::set<const engine::Material*> shirts, trousers;
  for (const auto& top : z.zombieZone->tops) shirts.insert(top->texture.get());
  for (const auto& pair : z.zombieZone->pants) trousers.insert(pair->texture.get());
  std::set<std::pair<int, int>> cells;
  for (ZombieBrain* b : all) {
    Vec3 at = b->object().position();
    EXPECT_TRUE(b->agent->isOnNavMesh());
    EXPECT_NEAR(at.y, 0, 0.3f);
    // candidates at -6, -2, 2, 6 on both axes, each moved by at most 1.5
    cells.insert({static_cast<int>(std::floor((at.x + 8) / 4)), static_cast<int>(std::floor((at.z + 8) / 4))});
    const auto& materials = b->renderer->materials;
    EXPECT_TRUE(shirts.contains(materials[2].get()));
    EXPECT_TRUE(trousers.contains(materials[4].get()));
    const auto& outfit = *b->get<ZombieOutfit>();
    for (std::size_t i = 0; i < outfit.parts.size(); ++i)  // the body's parts wear what it was dressed in
      EXPECT_EQ(outfit.parts[i]->materials[0], materials[static_cast<std::size_t>(outfit.slots[i])]) << i;
    auto* loot = b->get<dropLoot>();
    ASSERT_EQ(loot->drops.size(), 1u);
    ASSERT_TRUE(loot->drops[0]);
    EXPECT_EQ(loot->chances, std::vector<int>{50}) << "49.5 rounds half to even";
  }
  EXPECT_EQ(cells.size(), 16u) << "one zombie per candidate point";
}

// A world whose mesh is still baking: the zone waits for the bake across frames instead of holding one
// frame for all of it, and fills its grid in the frame after the mesh is in place.
TEST_F(SpawnZone, WaitsForABakeUnderWayAndFillsOnceTheMeshIsInPlace) {
  engine::NavMesh::bakeInBackground();
  ASSERT_LT(engine::NavMesh::bakeProgress(), 1) << "the yard has no stored mesh";
  ZombieSpawnZoneScritp& z = zone({0, 0, 0}, {20, 4, 20}, 100);
  for (int i = 0; i < 600 && engine::NavMesh::bakeProgress() < 1; ++i) {
    frames(1);
    EXPECT_TRUE(zombies().empty());
  }
  frames(2);  // filled in the first, its zombies started in the second
  EXPECT_EQ(z.spawnedZombiesCount, 16);
  for (ZombieBrain* b : zombies()) EXPECT_TRUE(b->agent->isOnNavMesh());
}

TEST_F(SpawnZone, ZombiesJoinTheirRegionsPoolAndLeaveItWhenTheyDie) {
  ZombieSpawnZoneScritp& z = zone({5, 0, 5}, {8, 4, 8}, 100);
  auto* regions = runtime->create("Regions")->add<RegionManager>();
  // Two by two cells of 20 m each; the zone at (5, 5) lies in the upper cell on both axes, which
  // is index 3. Its only zombie spawns within 1.5 m of the centre and so stays in that cell.
  regions->gridSize = {2, 2};
  regions->gridMin = {-20, -20};
  regions->gridMax = {20, 20};
  regions->awake();
  ASSERT_EQ(z.poolIndex, 3);
  frames(2);
  auto& pool = regions->allZombiePools[3];
  ASSERT_EQ(pool.size(), 2u) << "the zone and its zombie";
  ZombieBrain* first = zombies().at(0);
  first->takeDamage(1000, {0, 0, 0});
  EXPECT_EQ(pool.size(), 1u);
  EXPECT_TRUE(first->onDeath.empty()) << "the zone stopped listening";
}

// The table names the kinds a place breeds: the town its walkers with runners and a brute among them, the
// police station soldiers in army clothes who carry ammunition.
TEST_F(SpawnZone, ATableBreedsItsOwnKindsOfZombie) {
  ZombieSpawnZoneScritp& town = zone({-9, 0, 0}, {18, 4, 36}, 100);
  town.zombieZone = engine::AssetCatalogue::get().load<ZombieSpawnZone>("World/ZombieZones/Town");
  ZombieSpawnZoneScritp& police = zone({9, 0, 0}, {18, 4, 36}, 100);
  police.zombieZone = engine::AssetCatalogue::get().load<ZombieSpawnZone>("Zones/Zombies/Soldiers");
  frames(2);
  std::multiset<std::string> townKinds;
  int soldiers = 0;
  for (ZombieBrain* b : zombies()) {
    bool west = b->object().position().x < 0;
    const std::string& kind = b->object().name();
    if (west) {
      townKinds.insert(kind);
      continue;
    }
    ++soldiers;
    EXPECT_EQ(kind, "Soldier");
    const Item& drop = *b->get<dropLoot>()->drops.at(0);
    const auto& military = police.zombieZone->lootDropType;
    bool fromTable = false;
    for (const auto* list : {&military->commonloot, &military->uncommonLoot, &military->rareLoot})
      for (const auto& i : *list) fromTable = fromTable || i->title == drop.title;
    EXPECT_TRUE(fromTable) << drop.title;
  }
  EXPECT_GT(soldiers, 20);
  EXPECT_GT(townKinds.count("Zombie"), townKinds.count("Runner")) << "walkers are the most common";
  EXPECT_GT(townKinds.count("Runner"), 0u);
  EXPECT_EQ(townKinds.count("Zombie") + townKinds.count("Runner") + townKinds.count("Brute"), townKinds.size());
}

TEST_F(SpawnZone, AChanceOfZeroStillSpawnsAtAboutOnePointInAHundred) {
  ZombieSpawnZoneScritp& z = zone({0, 0, 0}, {38, 4, 38}, 0, 4);
  frames(2);
  // 37 x 37 candidate points: about 14 expected at one in a hundred
  EXPECT_GT(z.spawnedZombiesCount, 3);
  // The bounds are wide because the draw is random; they only rule out a chance of nothing and one
  // far above one in a hundred.
  EXPECT_LT(z.spawnedZombiesCount, 35);
  EXPECT_EQ(z.MaxSpawnZombiesCount, 37 * 37);
}

TEST_F(SpawnZone, ARefillKeepsAKilledZombiesSlotForItsTwentySecondsAndFillsItAfter) {
  ZombieSpawnZoneScritp& z = zone({0, 0, 0}, {8, 4, 8}, 100);
  frames(2);
  ASSERT_EQ(z.spawnedZombiesCount, 1);
  ZombieBrain* only = zombies().at(0);
  only->takeDamage(1000, {5, 0, 0});
  z.respawnZombies();
  // The count still includes the dead zombie although no brain is left, so the refill finds no
  // room.
  EXPECT_EQ(z.spawnedZombiesCount, 1) << "the body still holds the slot";
  EXPECT_TRUE(zombies().empty());
  seconds(20.5f);
  z.respawnZombies();
  EXPECT_EQ(z.spawnedZombiesCount, 1);
  EXPECT_EQ(zombies().size(), 1u) << "a new zombie in the freed slot";
}

TEST_F(SpawnZone, RefillsOnItsOwnTimerEveryFiveMinutes) {
  ZombieSpawnZoneScritp& z = zone({0, 0, 0}, {8, 4, 8}, 100);
  frames(2);
  // Destroyed outright instead of killed, it leaves no body to hold the slot, so the next refill
  // can use it at once.
  runtime->destroyImmediate(&zombies().at(0)->object());
  // A hundredth of a second short of the 300 seconds, so the limit is passed within the three
  // frames; a small value afterwards shows that the timer started over.
  z.respawnTimer = 299.99f;
  frames(3);
  EXPECT_LT(z.respawnTimer, 1);
  EXPECT_EQ(zombies().size(), 1u);
}

TEST_F(SpawnZone, AZoneThatCountedNoCandidatePointNeverSpawnsInARefill) {
  ZombieSpawnZoneScritp& z = zone({0, 0, 0}, {3, 4, 3}, 100, 1);
  frames(2);
  EXPECT_EQ(z.MaxSpawnZombiesCount, 0);
  // The 3 x 3 area still gives nine slots, so free slots alone must not lead to a spawn.
  EXPECT_EQ(z.spawnedZombiesSlots.size(), 9u);
  z.respawnZombies();
  EXPECT_TRUE(zombies().empty());
}

TEST_F(SpawnZone, APointWithoutMeshBelowMakesNoZombie) {
  // The top is at -3 + 2 = -1.
  ZombieSpawnZoneScritp& z = zone({0, -3, 0}, {8, 4, 8}, 100);  // the box's top lies under the floor
  frames(2);
  EXPECT_TRUE(zombies().empty());
  EXPECT_EQ(z.spawnedZombiesCount, 0);
  EXPECT_EQ(z.MaxSpawnZombiesCount, 0) << "a failed spawn keeps its slot";
}

}  // namespace
