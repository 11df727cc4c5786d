#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/integration/game_scene_fixture.h"
#include "game/world/envoirnment_controller.h"
#include "game/world/loot/loot_zone_script.h"
#include "game/world/map_screen.h"
#include "game/world/regions/region_manager.h"
#include "game/zombies/zombie_brain.h"
#include "game/zombies/zombie_spawn_zone_scritp.h"

// The default world as a player meets it: where it puts the player, whether every building can be walked
// into from the road, the ambience on the way into the town, and the map.

namespace {

class WorldMap : public testing_support::GameScene {
 protected:
  engine::Object* find(const std::string& path) {
    engine::Object* world = runtime->findByName("World");
    return world ? world->find(path) : nullptr;
  }
};

// The committed mesh in data/Navigation is the one the committed world's geometry asks for, so that a
// first entry into a new world bakes nothing.
TEST_F(WorldMap, TheShippedNavigationMeshIsTheDefaultWorlds) {
  engine::NavMesh::setCacheFolder("");
  enter("Shipped");
  bool shipped = false;
  // the geometry as the game's hook reads it: the scene just built
  engine::Runtime::current().service<engine::SceneManager>().sceneLoaded.add([&shipped](const std::string&) { shipped = engine::NavMesh::bake(); });
  frame();
  EXPECT_TRUE(shipped) << "data/Navigation holds no mesh for the default world: write it again with "
                          "build/ci/bin/ashgrove --bake-navmesh data";
}

TEST_F(WorldMap, SpawnPointsStandOnDryWalkableGroundAndEveryRoomCanBeWalkedIntoFromTheRoad) {
  // one bake for the whole check, kept beside the build so reruns read it
  engine::NavMesh::setCacheFolder(std::string(ASHGROVE_BINARY_DIR) + "/test-cache/navmesh");
  enter("Map");
  ASSERT_TRUE(finishLoading());
  engine::NavMesh::bake();
  float water = EnvoirnmentController::instance->waterTransform->position().y;

  const auto& points = SpawnHandler::instance->mapSpawnPoints;
  ASSERT_GE(points.size(), 4u);
  for (const auto& point : points) {
    Vec3 p = point->position();
    engine::NavMeshHit hit;
    EXPECT_TRUE(engine::NavMesh::samplePosition(p, hit, 1.0f, engine::NavMesh::allAreas)) << point->name();
    EXPECT_GT(p.y, water + 1) << point->name() << " is out of the water";
    float fromTown = std::hypot(p.x - 40, p.z - 60);
    EXPECT_GT(fromTown, 100) << point->name() << " is at the edge of the town";
    EXPECT_LT(fromTown, 120) << point->name() << " on its level ground";
  }

  engine::Object* road = find("Roads/Road1");
  ASSERT_TRUE(road);
  engine::Object* walker = runtime->create("Walker");
  walker->setPosition(road->child(0)->position());
  auto* agent = walker->add<engine::NavMeshAgent>();
  frame();
  ASSERT_TRUE(agent->isOnNavMesh());
  engine::Object* buildings = find("Buildings");
  ASSERT_GE(buildings->childCount(), 12);
  int rooms = 0, upstairs = 0;
  // every room by its loot zone, which lies on the floor its furniture leaves free: through the door,
  // past the furniture and, for a room upstairs, up the stairs
  for (LootZoneScript* zone : runtime->findAll<LootZoneScript>(true)) {
    const engine::Object& room = *zone->object().parent();
    SCOPED_TRACE(room.parent()->name() + "/" + room.name());
    Vec3 inside = zone->object().position() + Vec3{0, 0.3f, 0};
    engine::NavMeshHit hit;
    ASSERT_TRUE(engine::NavMesh::samplePosition(inside, hit, 0.8f, engine::NavMesh::allAreas)) << inside;
    EXPECT_LT(std::abs(hit.position.y - zone->object().position().y), 0.3f) << "the room's own floor";
    EXPECT_TRUE(agent->setDestination(hit.position));
    frame();
    EXPECT_EQ(agent->pathStatus(), engine::NavMeshPathStatus::PathComplete) << inside;
    ++rooms;
    upstairs += zone->object().position().y > room.parent()->position().y + 2;
  }
  EXPECT_GE(rooms, 30);
  EXPECT_GT(upstairs, 0);
}

}  // namespace

namespace {

// The town's zombies sleep while the player is far away and stand awake once the player is back.
TEST_F(WorldMap, TheTownsZombiesSleepWhileThePlayerIsAwayAndWakeOnTheReturn) {
  enter("Town");
  ASSERT_TRUE(finishLoading());
  for (const ZombieSpawnZoneScritp* zone : runtime->findAll<ZombieSpawnZoneScritp>(true))
    EXPECT_EQ(zone->poolIndex, RegionManager::instance->regionAt(zone->object().position())) << zone->object().name();
  auto awakeInTown = [&] {
    int awake = 0;
    for (const ZombieBrain* z : runtime->findAll<ZombieBrain>(true))
      awake += z->object().activeInHierarchy() && std::hypot(z->object().position().x - 40, z->object().position().z - 60) < 100;
    return awake;
  };
  auto stayAt = [&](Vec3 at) {
    for (int i = 0; i < 90; ++i) {
      player().object().setPosition(at);
      frame();
    }
  };
  stayAt({-450, 40, 450});
  EXPECT_EQ(awakeInTown(), 0);
  stayAt({40, 23.5f, 60});
  EXPECT_GE(awakeInTown(), 10);
}

// Walking in from the northern spawn point along the road, the ambience goes from the wilds to the town.
TEST_F(WorldMap, AWalkFromTheEdgeIntoTheTownCrossesIntoTheTownsAmbience) {
  enter("Walk");
  ASSERT_TRUE(finishLoading());
  engine::Object* road = find("Roads/Road1");  // from the town centre to the north edge
  ASSERT_TRUE(road);
  EnvoirnmentController& environment = *EnvoirnmentController::instance;
  std::vector<std::string> heard;
  for (int i = road->childCount() - 1; i >= 0; --i) {
    Vec3 at = road->child(i)->position();
    for (int step = 0; step < 20; ++step) {  // a third of a second on each 16 m of road
      player().object().setPosition(at + Vec3{3, 0, 0});
      frame();
    }
    std::string now = environment.ambientSound ? environment.ambientSound->assetPath : "none";
    if (heard.empty() || heard.back() != now) heard.push_back(now);
  }
  ASSERT_GE(heard.size(), 2u) << "the ambience changed on the way";
  EXPECT_EQ(heard.back(), "World/Sounds/TownDay");
  EXPECT_TRUE(environment.isInRegion);
  EXPECT_TRUE(environment.ambientSoundPlayer->isPlaying());
  EXPECT_FALSE(environment.underwater);
}

}  // namespace

namespace {

// M opens the map over the view and frees the pointer, like the inventory; M again gives the view back.
TEST_F(WorldMap, TheMapOnMFreesThePointerAndShowsTheLakeAndThePlayer) {
  enter("Chart");
  ASSERT_TRUE(finishLoading());
  MapScreen* map = runtime->findFirst<MapScreen>(true);
  ASSERT_TRUE(map);
  auto& input = engine::Runtime::current().service<engine::Input>();
  EXPECT_FALSE(map->isOpen());
  EXPECT_FALSE(map->canvas->enabled());

  pressKey(engine::Key::M);
  EXPECT_TRUE(map->isOpen());
  EXPECT_TRUE(map->canvas->enabled());
  EXPECT_EQ(input.cursorLock, engine::CursorLockMode::None);
  EXPECT_TRUE(player().LookLocked);
  // the marker stands where the player does: the map is 600 units for 1024 m, centred on the origin
  Vec3 at = player().object().position();
  Vec2 marker = map->playerMarker->anchoredPosition, centre = map->mapImage->object().get<engine::ui::RectTransform>()->anchoredPosition;
  EXPECT_NEAR(marker.x - centre.x, at.x / 1024 * 600, 1);
  EXPECT_NEAR(marker.y - centre.y, at.z / 1024 * 600, 1);
  // the lake in the south-west is water on the picture, the town's hill land
  auto& picture = *map->picture();
  auto pixelAt = [&](float x, float z) {
    return picture.pixel(static_cast<int>((x + 512) / 1024 * MapScreen::pixels), static_cast<int>((512 - z) / 1024 * MapScreen::pixels));
  };
  Color lake = pixelAt(-270, -250), land = pixelAt(-300, 300);
  EXPECT_GT(lake.b, lake.r + 0.15f);
  EXPECT_GT(land.g, land.b + 0.1f);

  pressKey(engine::Key::M);
  EXPECT_FALSE(map->isOpen());
  EXPECT_EQ(input.cursorLock, engine::CursorLockMode::Locked);
  EXPECT_FALSE(player().LookLocked);
}

}  // namespace
