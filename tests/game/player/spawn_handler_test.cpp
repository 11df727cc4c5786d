/*
 * Checks how a spawn handler replaces the player: at a given place, at a random map point, at a
 * claimed bed, and after a reset that follows death. The fixture turns its own player into the
 * template, and each spawn removes the current player and builds a new one that reads its stats
 * from the record. A spawn runs over several frames, so a test steps them before looking at the
 * result. Pointers into the old player are stale afterwards and have to be fetched again through
 * the instances.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/items/clothing_item.h"
#include "game/items/pickups/drop_loot.h"
#include "game/items/pickups/item_script.h"
#include "game/items/item_fixture.h"
#include "game/player/spawn_handler.h"

namespace {

using testing_support::ItemWorld;

// A spawn handler over a map with spawn points, making players from a template of the fixture's player.
class Spawning : public ItemWorld {
 protected:
  Spawning() {
    // The fixture's player, hotbar cells and all, is the template.
    player->add<dropLoot>();
    // The copy is taken after dropLoot is added, so every player made from the template can drop
    // its items too.
    engine::Object* tpl = runtime->copyAsTemplate(*player);
    manager->setEnabled(false);  // spawns here are the test's own
    handler = runtime->create("Spawner")->add<SpawnHandler>();
    handler->playerTemplate = tpl;
    handler->deathScreen = runtime->create("DeathScreen");
    handler->deathCam = runtime->create("DeathCam");
    for (Vec3 p : {Vec3{10, 0, 0}, Vec3{20, 0, 0}, Vec3{30, 0, 0}}) {
      engine::Object* point = runtime->create("Point");
      point->setPosition(p);
      handler->mapSpawnPoints.emplace_back(point);
    }
    frames(1);
  }
  // Runs a spawn to its end and returns where the player stands.
  Vec3 spawnedAt() {
    // A spawn ends in its fourth frame; the fifth is a spare.
    frames(5);
    return playerController::instance->object().position();
  }

  SpawnHandler* handler = nullptr;
};

TEST_F(Spawning, SpawnRunsOverFourFramesAndGivesTheNewPlayerTheRecordedStats) {
  // Only the record is changed, so these numbers on the new player prove that it was filled from
  // there.
  record->health = 70;
  record->thirst = 40;
  engine::Ref<engine::Object> old = player;
  // The id is kept as a number because the old object is gone by the time of the comparison.
  int oldId = player->instanceId();
  handler->respawnPlayerAtPosition({1, 2, 3}, {0, 45, 0});
  EXPECT_TRUE(handler->isSpawningPlayer);
  std::vector<bool> spawning;
  for (int i = 0; i < 4; ++i) {
    frames(1);
    // Sampled after each step, the flag must read true three times and then false, which fixes the
    // length of the spawn at exactly four frames.
    spawning.push_back(handler->isSpawningPlayer);
    if (i == 0) {
      EXPECT_FALSE(old);
    }
  }
  EXPECT_EQ(spawning, (std::vector<bool>{true, true, true, false}));
  playerController& fresh = *playerController::instance;
  EXPECT_NE(fresh.object().instanceId(), oldId) << "a new player, whatever memory it reuses";
  EXPECT_EQ(fresh.object().position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(fresh.health, 70);
  EXPECT_EQ(fresh.thirst, 40);
  EXPECT_TRUE(handler->playerIsSpawned);
  EXPECT_FALSE(handler->deathScreen->activeSelf());
}

TEST_F(Spawning, RandomSpawnTruncatesSoTheLastPointPracticallyNeverComes) {
  std::set<float> used;
  for (int i = 0; i < 40; ++i) {
    handler->respawnPlayerRandomly();
    used.insert(spawnedAt().x);
  }
  // The index is a cut-off fraction between 0 and the last index. With three points, 0.7 gives 0
  // and 1.9 gives 1, while 2 needs the very end of the range. Forty draws make it all but certain
  // that the first two both turn up.
  EXPECT_EQ(used, (std::set<float>{10, 20}));

  handler->mapSpawnPoints.resize(1);
  for (int i = 0; i < 5; ++i) {
    handler->respawnPlayerRandomly();
    EXPECT_EQ(spawnedAt().x, 10);
  }
}

TEST_F(Spawning, ClaimingABedClearsEveryClaimFirstAndMakesItTheSpawnPoint) {
  engine::Object* bed = runtime->create("Bed");
  bed->setPosition({-5, 0, 5});
  std::vector<bool> hadBedWhenRaised;
  // The listener notes the flag at the moment of the event. The first claim shows false because
  // the event comes before the flag is set; the second shows true, left from the first.
  handler->onSpawnpointClaim.add([&] { hadBedWhenRaised.push_back(handler->hasBed); });
  handler->claimSpawnpoint(*bed);
  handler->claimSpawnpoint(*bed);
  EXPECT_EQ(hadBedWhenRaised, (std::vector<bool>{false, true}));
  handler->spawnPlayer();
  EXPECT_EQ(spawnedAt(), (Vec3{-5, 0, 5}));

  handler->unclaimBed();
  EXPECT_FALSE(handler->hasBed);
  handler->spawnPlayer();
  // The map points all have z 0, so none of them can be mistaken for the bed.
  EXPECT_NE(spawnedAt(), (Vec3{-5, 0, 5}));
}

TEST_F(Spawning, ResetAfterDeathDropsTheWholeKitAndStartsOverWithFullStats) {
  handler->respawnPlayerAtPosition({0, 0, 0}, {});
  frames(5);
  // The spawn replaced the player and its inventory, so the fixture's pointer must be renewed
  // before items are added.
  inventory = Inventory::instance.get();
  inventory->addItem(recordedCopyOf("Soda"));
  inventory->addItem(recordedCopyOf("Bandage"));
  HandsManager::instance->Pickup(recordedCopyOf("Rifle"));
  auto cap = recordedCopyOf<ClothingItem>("Cap");
  clothingManager::instance->equip(cap);
  record->hunger = 3;
  playerController::instance->takeDamage(500, {});
  frames(1);
  EXPECT_TRUE(handler->deathScreen->activeSelf());

  handler->chooseResetPlayer();
  frames(5);
  // A multiset keeps duplicates, so an item dropped twice would fail the comparison as surely as
  // one that is missing.
  std::multiset<std::string> dropped;
  for (ItemScript* s : runtime->findAll<ItemScript>(true)) dropped.insert(s->item->title);
  EXPECT_EQ(dropped, (std::multiset<std::string>{"Soda", "Bandage", "Rifle", "Cap"}));
  for (int stat : {record->health, record->hunger, record->thirst, record->infection}) EXPECT_EQ(stat, 100);
  EXPECT_TRUE(record->inventoryItems->empty());
  // The hotbar and the equipment keep their 2 and 5 cells and only become empty, unlike the
  // inventory list, which shrinks to nothing.
  EXPECT_EQ(*record->hotbarItems, ItemList(2));
  EXPECT_EQ(*record->equipment, ItemList(5));
  EXPECT_TRUE(Inventory::instance->items.empty());
  EXPECT_EQ(playerController::instance->health, 100);
  EXPECT_FALSE(handler->deathScreen->activeSelf());
}

TEST_F(Spawning, ASecondHandlerIsReportedAndTakesOver) {
  testing_support::LogCapture log;
  auto* second = runtime->create("Second")->add<SpawnHandler>();
  EXPECT_TRUE(log.contains("2 instances of spawnHandler"));
  // The handler created last becomes the shared instance, even though the duplicate is logged.
  EXPECT_EQ(SpawnHandler::instance.get(), second);
}

}  // namespace
