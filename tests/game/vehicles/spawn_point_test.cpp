/*
 * Tests how spawn points fill a world with vehicles and refill it later. On initialize a point
 * looks for a saved spawn record at its own position: if there is none it adds one and may place a
 * vehicle, and if there is one it adopts that and places nothing. The points share the manager's
 * vehicle list and limit, while the save keeps one list for points and another for vehicles.
 */
#include <gtest/gtest.h>

#include "game/vehicles/vehicle_spawn_point.h"
#include "vehicle_world.h"

// Vehicle spawn points along a road of the lot.

namespace {

using namespace testing_support;

class SpawnPoint : public VehicleWorld {
 protected:
  // A chance of 100 is the default, so the roll cannot keep a vehicle from appearing.
  vehicleSpawnPoint& point(Vec3 at, float chance = 100) {
    engine::Object* o = runtime->create("VehicleSpawn");
    o->setPosition(at);
    auto* p = o->add<vehicleSpawnPoint>();
    p->zoneType = engine::AssetCatalogue::get().load<VehicleZone>("Zones/Vehicles/Roadside");
    p->spawnChance = chance;
    return *p;
  }
  std::size_t spawnRecords() const { return SaveData::current()->allVehicleSpawns->size(); }
  std::size_t vehicleRecords() const { return SaveData::current()->allVehicles->size(); }
};

TEST_F(SpawnPoint, ANewWorldRecordsThePointAndItsVehicleWhichSettlesThere) {
  vehicleSpawnPoint& p = point({10, 0.5f, 0});
  frames(1);
  p.initialize();
  ASSERT_TRUE(p.data);
  EXPECT_EQ(spawnRecords(), 1u);
  // With its vehicle out, the point's record is closed for further spawns.
  EXPECT_FALSE(p.data->canSpawn);
  ASSERT_TRUE(p.thisVehicle);
  EXPECT_EQ(vehicleRecords(), 1u);
  EXPECT_EQ(manager->allVehicles.size(), 1u);
  seconds(1);
  auto record = SaveData::current()->allVehicles->front();
  EXPECT_NEAR(record->position.x, 10, 0.05f) << "its record follows it to where it stands";
  EXPECT_NEAR(record->position.y, 0, 0.2f);
}

TEST_F(SpawnPoint, APointThatFindsItsRecordSpawnsNothingAndTwoAtOnePlaceShareIt) {
  vehicleSpawnPoint& a = point({10, 0.5f, 0});
  vehicleSpawnPoint& b = point({10, 0.5f, 0});
  frames(1);
  // The first point writes the record; the second finds it at the same position, takes the very
  // same object and makes no car.
  a.initialize();
  b.initialize();
  EXPECT_EQ(spawnRecords(), 1u);
  EXPECT_EQ(a.data, b.data);
  EXPECT_FALSE(b.thisVehicle);
  EXPECT_EQ(manager->allVehicles.size(), 1u);
}

TEST_F(SpawnPoint, TheLimitHoldsAndAGoneVehicleComesBackAfterTenMinutesOfActiveTime) {
  manager->vehicleLimit = 2;
  std::vector<vehicleSpawnPoint*> points;
  // The points lie at x -20, 0 and 20, so they neither share a record nor put cars into each
  // other.
  for (int i = 0; i < 3; ++i) points.push_back(&point({-20.0f + 20 * i, 0.5f, 0}));
  frames(1);
  for (auto* p : points) p->initialize();
  EXPECT_EQ(manager->vehicleCount(), 2) << "the third point finds the limit reached";
  EXPECT_FALSE(points[2]->thisVehicle);
  EXPECT_EQ(points[0]->spawnInterval, 10);
  // Destroyed without telling the manager. Its count has to leave out the dead entry, or the limit
  // of 2 would still seem reached and nothing would respawn.
  runtime->destroyImmediate(points[0]->thisVehicle.get());
  // The interval of 10 is in minutes, thus 600 s: nothing yet at 599, and the car is back by 601.
  seconds(599);
  EXPECT_FALSE(points[0]->thisVehicle);
  seconds(2);
  EXPECT_TRUE(points[0]->thisVehicle) << "respawned after 600 s";
  EXPECT_FALSE(points[2]->thisVehicle) << "still at the limit";
  EXPECT_EQ(manager->vehicleCount(), 2);
}

TEST_F(SpawnPoint, RarityBandsFollowTheRoll) {
  VehicleZone zone;
  zone.commonChance = 50;
  zone.uncommonChance = 30;
  // The chances add up to band edges: 0 to 50 is common, 51 to 50 + 30 = 80 uncommon, and whatever
  // lies above is rare.
  for (int d : {0, 50}) EXPECT_EQ(&zone.listFor(d), &zone.commonVehicles) << d;
  for (int d : {51, 80}) EXPECT_EQ(&zone.listFor(d), &zone.uncommonVehicles) << d;
  for (int d : {81, 99}) EXPECT_EQ(&zone.listFor(d), &zone.rareVehicles) << d;
}

TEST_F(SpawnPoint, SavedVehiclesAreMadeBeforeThePointsLookForTheirRecords) {
  auto record = std::make_shared<VehicleData>();
  record->title = "Sedan";
  record->position = {3, 0, 3};
  record->health = 70;
  SaveData::current()->allVehicles->push_back(record);
  auto spawn = std::make_shared<VehicleSpawnData>();
  spawn->position = {10, 0.5f, 0};
  SaveData::current()->allVehicleSpawns->push_back(spawn);
  // Stands exactly where the saved spawn record lies, so loading must add neither a second record
  // nor another car.
  point({10, 0.5f, 0});
  records->vehicles.loadVehicles(records->runtime());
  ASSERT_EQ(manager->allVehicles.size(), 1u);
  // The new car adopts the loaded record itself, so later changes to the car reach the save.
  EXPECT_EQ(manager->allVehicles[0]->get<VehicleScript>()->data, record);
  EXPECT_EQ(spawnRecords(), 1u);
}

}  // namespace
