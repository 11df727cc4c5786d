#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/shapes.h"
#include "game/integration/game_scene_fixture.h"
#include "game/items/pickups/iteract_generator.h"
#include "game/world/loot/loot_zone_script.h"

// The town's loot zones as the shipped world lays them: every room has places for loot, and loot lands
// on the room's own floor, inside its walls and clear of its furniture, whichever way its building is
// turned and on whichever floor the room is.

namespace {

using testing_support::GameScene;

struct Bounds {
  Vec3 min, max;
};

// A box shape's bounds in the building's frame.
Bounds boundsIn(const engine::Object& building, const engine::BoxCollider& box) {
  Bounds b{Vec3{1e9f, 1e9f, 1e9f}, Vec3{-1e9f, -1e9f, -1e9f}};
  const engine::Object& o = box.object();
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
    Vec3 local = box.center() + Vec3{corner.x * box.size().x, corner.y * box.size().y, corner.z * box.size().z};
    Vec3 p = building.inverseTransformPoint(o.transformPoint(local));
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
  }
  return b;
}

// What stands on a floor of the building: walls, furniture, steps, rails.
std::vector<Bounds> solidsOn(const engine::Object& building, float floor) {
  std::vector<Bounds> solids;
  for (engine::BoxCollider* box : building.getAllInChildren<engine::BoxCollider>(true)) {
    Bounds b = boundsIn(building, *box);
    if (b.max.y > floor + 0.05f && b.min.y < floor + 1.0f) solids.push_back(b);
  }
  return solids;
}

bool within(const Bounds& b, Vec3 at, float margin) {
  return at.x > b.min.x - margin && at.x < b.max.x + margin && at.z > b.min.z - margin && at.z < b.max.z + margin;
}

engine::Object& buildingOf(engine::Object& zone) {
  engine::Object* o = &zone;
  while (o->parent() && o->parent()->name() != "Buildings") o = o->parent();
  return *o;
}

class TownLoot : public GameScene {};

TEST_F(TownLoot, EveryRoomOfTheTownIsStockedInsideItsWallsAndClearOfItsFurniture) {
  enter("Loot");
  ASSERT_TRUE(finishLoading());
  constexpr float clearance = 0.1f;  // a pickup is that much off walls and furniture at least
  auto zones = runtime->findAll<LootZoneScript>(true);
  // the rooms' zones; the camp's lies in the open
  std::erase_if(zones, [](LootZoneScript* zone) { return !buildingOf(zone->object()).parent(); });
  EXPECT_GE(zones.size(), 2 * static_cast<std::size_t>(runtime->findByName("World")->find("Buildings")->childCount()))
      << "two or three rooms in each building";
  int upstairs = 0;
  for (LootZoneScript* zone : zones) {
    engine::Object& building = buildingOf(zone->object());
    std::string where = building.name() + "/" + zone->object().parent()->name();
    float floor = building.inverseTransformPoint(zone->object().position()).y;
    upstairs += floor > 1;
    const engine::Object* slab = building.find("Floor");
    ASSERT_TRUE(slab) << where;
    Vec3 outline = slab->localScale();
    std::vector<Bounds> solids = solidsOn(building, floor);
    // every place of the zone filled: the full chance, and a target no fill reaches
    zone->lootChance = 100;
    zone->targetItemsCount = 1000;
    zone->spawnLoot();
    int stocked = 0;
    for (const auto& pickup : zone->spawnedItems) {
      if (!pickup) continue;
      ++stocked;
      Vec3 at = building.inverseTransformPoint(pickup->position());
      EXPECT_NEAR(at.y, floor + 0.5f, 0.01f) << where << ": loot above its own floor";
      EXPECT_TRUE(std::abs(at.x) < outline.x / 2 && std::abs(at.z) < outline.z / 2) << where << ": loot outside the building";
      for (const Bounds& b : solids)
        EXPECT_FALSE(within(b, at, clearance))
            << where << ": loot at (" << at.x << ", " << at.z << ") in a wall or a piece from (" << b.min.x << ", " << b.min.z
            << ") to (" << b.max.x << ", " << b.max.z << ")";
    }
    EXPECT_GT(stocked, 0) << where << " has no place for loot";
  }
  EXPECT_GT(upstairs, 0) << "rooms on an upper floor are stocked too";
}

// The things laid out in the town's buildings from the start lie clear of the furniture too.
TEST_F(TownLoot, WhatLiesInTheBuildingsFromTheStartIsClearOfTheirFurniture) {
  enter("Laid");
  ASSERT_TRUE(finishLoading());
  engine::Object* buildings = runtime->findByName("Buildings");
  ASSERT_TRUE(buildings);
  int laid = 0;
  for (IteractGenerator* generator : runtime->findAll<IteractGenerator>(true))
    for (engine::Object* building : buildings->children()) {
      Vec3 at = building->inverseTransformPoint(generator->object().position());
      Vec3 outline = building->find("Floor")->localScale();
      if (std::abs(at.x) > outline.x / 2 || std::abs(at.z) > outline.z / 2) continue;
      ++laid;
      for (const Bounds& b : solidsOn(*building, 0.25f))
        EXPECT_FALSE(within(b, at, 0.15f)) << generator->object().name() << " in " << building->name() << " lands on a piece";
    }
  EXPECT_GE(laid, 20);
}

}  // namespace
