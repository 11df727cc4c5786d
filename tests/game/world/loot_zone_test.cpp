/*
 * Checks how a loot zone turns its box, density and chance into a grid of points, a target count
 * and placed items, and how it refills. Tests get a zone from zone(), whose target and corners are
 * ready as soon as it is active, while items appear only once frames run. pickUp() plays the
 * player taking an item, which lowers the zone's count; destroying an item does not. The last two
 * tests work on a loot table alone, without a zone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/ashgrove/register.h"
#include "engine/app/application.h"
#include "engine/assets/catalogue.h"
#include "engine/physics/shapes.h"
#include "game/items/pickups/item_script.h"
#include "game/persistence/save_data.h"
#include "game/world/loot/loot_zone_script.h"
#include "game/world/regions/region_manager.h"
#include "support/runtime_fixture.h"

// Loot zones with the game's tables over a floor: the candidate grid, the target, rarity and refills.

namespace {

using namespace testing_support;

class LootZones : public RuntimeTest {
 protected:
  LootZones() {
    // Each test constructs the fixture anew, so the function-local static keeps type registration
    // to one run per process.
    static bool registered = (registerTypes(), true);
    (void)registered;
    engine::Application::setPersistentDataPath(dataDir.path);
    SaveData::setCurrent(std::make_shared<SaveData>());
    engine::Object* floor = runtime->create("Floor");
    // The box is 1 thick and centred on -0.5, which puts the walkable surface at y = 0.
    floor->setPosition({0, -0.5f, 0});
    floor->add<engine::BoxCollider>()->setSize({200, 1, 200});
  }
  LootZoneScript& zone(Vec3 scale, float chance, float density, Vec3 centre = {0, 1, 0}) {
    engine::Object* o = runtime->create("LootZone");
    // Kept inactive while its fields are filled in, so that activation works out the target from
    // these values and not from the defaults.
    o->setActive(false);
    o->setTag("lootzone");
    o->setPosition(centre);
    o->setLocalScale(scale);
    auto* z = o->add<LootZoneScript>();
    z->zoneType = engine::AssetCatalogue::get().load<LootZone>("Zones/Loot/House");
    z->lootChance = chance;
    z->lootDensity = density;
    o->setActive(true);
    return *z;
  }
  std::vector<ItemScript*> pickups() const { return runtime->findAll<ItemScript>(); }
  // The event goes first because it passes a reference to the pickup, and because it is what makes
  // the zone count one item less.
  static void pickUp(ItemScript& pickup) {
    pickup.onItemPickedUp.raise(pickup);
    engine::destroy(&pickup.object());
  }
  TempDir dataDir;
};

// With density 0.5 the points lie 1 / 0.5 = 2 apart. The array has 10 x 0.5 = 5 by 6 x 0.5 = 3
// slots, but only the 4 x 2 points inside the edges are used, hence 15 against 8.
TEST_F(LootZones, LayTheirGridSlotsAndTargetFromTheBox) {
  LootZoneScript& z = zone({10, 2, 6}, 50, 0.5f);
  EXPECT_EQ(z.targetItemsCount, 8) << "50 x 0.25 x 60 x 0.01 = 7.5 rounds to 8";
  EXPECT_EQ(z.yPos, 2);
  frames(1);
  EXPECT_EQ(z.spawnedItems.size(), 15u);
  EXPECT_EQ(z.spawnItemsCount, 8) << "columns -3, -1, 1, 3 and rows -1, 1";
  EXPECT_EQ(z.respawnTimeIntervat, 5);
  // The formula gives 0.01 and 0.0025 here, which would round to 0; a zone's target is at least 1.
  for (auto [scale, target] : {std::pair{Vec3{2, 1, 2}, 1}, std::pair{Vec3{1, 1, 1}, 1}}) {
    LootZoneScript& small = zone(scale, 1, 0.5f);
    EXPECT_EQ(small.targetItemsCount, target);
  }
}

// A box turned inside out by a negative scale covers the same ground, like the zombie zones' boxes.
TEST_F(LootZones, AMirroredBoxLaysTheSameGridAsItsPlainTwin) {
  std::vector<LootZoneScript*> zones;
  for (Vec3 scale : {Vec3{-10, 2, 6}, Vec3{10, 2, -6}}) {
    LootZoneScript& z = zone(scale, 50, 0.5f);
    // corner1 has the lower x and z and corner2 the higher, whichever axis is mirrored: -10 / 2
    // and 10 / 2 both end up as -5 to 5.
    EXPECT_FLOAT_EQ(z.corner1.x, -5);
    EXPECT_FLOAT_EQ(z.corner1.z, -3);
    EXPECT_FLOAT_EQ(z.corner2.x, 5);
    EXPECT_FLOAT_EQ(z.corner2.z, 3);
    EXPECT_EQ(z.targetItemsCount, 8);
    zones.push_back(&z);
  }
  frames(1);
  for (LootZoneScript* z : zones) {
    EXPECT_EQ(z->spawnedItems.size(), 15u);
    EXPECT_EQ(z->spawnItemsCount, 8);
  }
}

TEST_F(LootZones, AFullChanceFillsEveryPointWithAnItemOfTheTableRegisteredInItsRegion) {
  auto* regions = runtime->create("Regions")->add<RegionManager>();
  LootZoneScript& z = zone({10, 2, 6}, 100, 0.5f, {50, 1, 50});
  regions->awake();  // sorts the zone created after it
  // Items go into the pool of their zone's region, so the zone needs its index before the first
  // frame places them.
  ASSERT_EQ(z.poolIndex, 0);
  frames(2);
  auto all = pickups();
  ASSERT_EQ(all.size(), 8u);
  EXPECT_EQ(z.spawnedItemsCount, 8);
  EXPECT_EQ(regions->allItemPools[0].size(), 1u + 8u) << "the zone and its items";
  const LootZone& table = *z.zoneType;
  for (ItemScript* p : all) {
    bool listed = false;
    for (const auto* list : {&table.commonloot, &table.uncommonLoot, &table.rareLoot})
      for (const auto& item : *list) listed |= item->title == p->item->title;
    EXPECT_TRUE(listed) << p->item->title;
    EXPECT_NE(p->item, nullptr);
  }
}

TEST_F(LootZones, AChanceOfZeroStillPlacesAnItemOnAboutOnePointInAHundred) {
  // Points lie 1 / 0.4 = 2.5 apart: 40 steps along each side of 100, with 39 points inside the
  // edges.
  LootZoneScript& z = zone({100, 2, 100}, 0, 0.4f);
  frames(1);
  // 39 x 39 points at one in a hundred: about 15
  int placed = static_cast<int>(pickups().size());
  // The bounds are wide because the count is random, with a standard deviation of about 4 around
  // 15.
  EXPECT_GT(placed, 4);
  EXPECT_LT(placed, 35);
  EXPECT_EQ(z.spawnedItemsCount, placed);
}

TEST_F(LootZones, PickingEverythingUpLetsTheFiveMinuteRefillUseTheFullChanceAgain) {
  LootZoneScript& z = zone({10, 2, 6}, 100, 0.5f);
  frames(2);
  for (ItemScript* p : pickups()) pickUp(*p);
  frames(1);
  EXPECT_EQ(z.spawnedItemsCount, 0);
  EXPECT_TRUE(pickups().empty());
  LogCapture log;
  // Just short of five minutes in seconds, so that the next frames carry the timer past 300
  // without simulating the wait.
  z.respawnTimer = 299.99f;
  frames(2);
  EXPECT_TRUE(log.contains("300 300")) << "the interval and the timer";
  EXPECT_EQ(pickups().size(), 8u);
  EXPECT_EQ(z.spawnedItemsCount, 8);
}

TEST_F(LootZones, OverItsTargetAZoneAddsOnlyOnARollOfZero) {
  LootZoneScript& z = zone({10, 2, 6}, 100, 0.5f);
  frames(2);
  // with the target lowered to 4 and 8 counted, the chance is 100 x (4 / 8 in whole numbers)^5 = 0
  ASSERT_EQ(z.targetItemsCount, 15);
  z.targetItemsCount = 4;
  // The list is fetched anew for each index. Four different items go even if it shrinks at once,
  // since index 3 still fits the five left by then.
  for (std::size_t i = 0; i < 4; ++i) engine::destroy(&pickups()[i]->object());  // gone without a pick-up
  frames(1);
  z.respawnLoot();
  // Four items remain, and one more is allowed for a lucky zero among the four free points.
  EXPECT_LE(pickups().size(), 5u);
  EXPECT_GE(z.spawnedItemsCount, 8) << "items that left otherwise still count";
}

TEST_F(LootZones, WithoutARegionManagerItemsLieUnregistered) {
  LogCapture log;
  // Side 4 at density 0.5 leaves one point inside the edges, so a single item is expected.
  zone({4, 2, 4}, 100, 0.5f);
  frames(1);
  EXPECT_FALSE(pickups().empty());
  EXPECT_TRUE(log.contains("reg mng null"));
}

// A table with a name that is no item: the name is logged with the table and left out.
class LoadFromText : public engine::LoadContext {
 public:
  void resolveObject(const std::string&, std::function<void(engine::Object*)>) override {}
  // Hands the catalogue's error to the context's own fail(), where the file name set by the test
  // is known.
  std::shared_ptr<engine::Asset> asset(const std::string& path) override {
    try {
      return engine::AssetCatalogue::get().asset(path);
    } catch (const engine::DataError& e) {
      fail(e.what());
    }
  }
};

TEST_F(LootZones, ATableNamingAMissingItemLogsItAndKeepsTheRest) {
  LootZone table;
  LoadFromText context;
  context.file = "Zones/Loot/Broken.json";
  LogCapture log;
  // No rare list is given, so table.rareLoot stays empty for the copyFrom check at the end.
  auto json = engine::Json::parse(R"({"commonloot": ["Items/Bandage", "Items/GoldenGoose"], "commonChance": 60})");
  engine::loadFields(engine::Registry::global().of<LootZone>()->fields, &table, json, context);
  ASSERT_EQ(table.commonloot.size(), 1u);
  EXPECT_EQ(table.commonloot[0]->title, "Bandage");
  EXPECT_TRUE(log.contains("Zones/Loot/Broken.json")) ;
  EXPECT_TRUE(log.contains("Items/GoldenGoose"));
  EXPECT_EQ(table.copyFrom(table.rareLoot), nullptr) << "an empty rarity gives nothing, not a crash";
}

TEST_F(LootZones, RarityBandsFollowTheRoll) {
  LootZone table = *engine::AssetCatalogue::get().load<LootZone>("Zones/Loot/House");
  int common = 0, uncommon = 0, rare = 0;
  for (int i = 0; i < 10000; ++i) {
    // The lists are told apart by address, so the result must be bound by reference: a copy would
    // match neither and count as rare.
    const auto& list = table.rollRarity();
    (&list == &table.commonloot ? common : &list == &table.uncommonLoot ? uncommon : rare)++;
  }
  // The tolerances are about six standard deviations or more (some 49 for the common count), so
  // chance alone hardly ever fails this.
  EXPECT_NEAR(common, 6100, 300);
  EXPECT_NEAR(uncommon, 3000, 300);
  EXPECT_NEAR(rare, 900, 200);
}

}  // namespace
