#include <gtest/gtest.h>

#include <string>

#include "game/integration/game_scene_fixture.h"
#include "game/world/loot/loot_zone_script.h"

// The town's loot zones as the shipped world lays them: every room has places for loot, and loot lands
// inside the room's walls, whichever way its building is turned.

namespace {

using testing_support::GameScene;

struct Room {
  float x0, x1, z0, z1;  // inner faces of the walls, in the building's frame
};

// A wall's inner face: its centre moved by half its thickness towards the room.
float face(const engine::Object& building, const char* wall, int axis, float towards) {
  const engine::Object* w = building.find(wall);
  if (!w) throw std::runtime_error(building.name() + " has no " + wall);
  Vec3 at = w->localPosition(), size = w->localScale();
  return axis == 0 ? at.x + towards * size.x / 2 : at.z + towards * size.z / 2;
}

Room roomOf(const engine::Object& building, bool front) {
  float x0 = face(building, "LeftWall", 0, 1), x1 = face(building, "RightWall", 0, -1);
  if (front) return {x0, x1, face(building, "FrontWallLeft", 2, 1), face(building, "InnerWallLeft", 2, -1)};
  return {x0, x1, face(building, "InnerWallLeft", 2, 1), face(building, "BackWall", 2, -1)};
}

class TownLoot : public GameScene {};

TEST_F(TownLoot, EveryRoomOfTheTownIsStockedInsideItsWalls) {
  enter("Loot");
  ASSERT_TRUE(finishLoading());
  constexpr float clearance = 0.2f;  // a pickup is that much off the wall at least
  auto zones = runtime->findAll<LootZoneScript>(true);
  // the rooms' zones; the camp's lies in the open
  std::erase_if(zones, [](LootZoneScript* zone) { return !zone->object().parent()->find("Floor"); });
  EXPECT_EQ(zones.size(), 2 * static_cast<std::size_t>(runtime->findByName("World")->find("Buildings")->childCount()))
      << "two rooms in each building";
  for (LootZoneScript* zone : zones) {
    engine::Object& building = *zone->object().parent();
    std::string where = building.name() + "/" + zone->object().name();
    Room room = roomOf(building, zone->object().name() == "LootZoneFront");
    // Every place of the zone filled: the full chance, and a target no fill reaches.
    zone->lootChance = 100;
    zone->targetItemsCount = 1000;
    zone->spawnLoot();
    int stocked = 0;
    for (const auto& pickup : zone->spawnedItems) {
      if (!pickup) continue;
      ++stocked;
      Vec3 at = building.inverseTransformPoint(pickup->position());
      EXPECT_TRUE(at.x > room.x0 + clearance && at.x < room.x1 - clearance && at.z > room.z0 + clearance &&
                  at.z < room.z1 - clearance)
          << where << ": loot at (" << at.x << ", " << at.z << ") of a room from (" << room.x0 << ", " << room.z0
          << ") to (" << room.x1 << ", " << room.z1 << ")";
    }
    EXPECT_GT(stocked, 0) << where << " has no place for loot";
  }
}

}  // namespace
