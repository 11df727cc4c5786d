#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/integration/game_scene_fixture.h"
#include "game/world/envoirnment_controller.h"

// The default world as a player meets it: where it puts the player, and whether every building can be
// walked into from the road.

namespace {

class WorldMap : public testing_support::GameScene {
 protected:
  engine::Object* find(const std::string& path) {
    engine::Object* world = runtime->findByName("World");
    return world ? world->find(path) : nullptr;
  }
};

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
    EXPECT_GT(std::hypot(p.x, p.z), 350) << point->name() << " is near the edge, away from the town";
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
  for (engine::Object* building : buildings->children()) {
    SCOPED_TRACE(building->name());
    // the front room just inside the door, then the back room through the inner opening
    float depth = building->find("Floor")->localScale().z;
    for (float z : {-depth / 2 + 1.5f, depth / 2 - 1.2f}) {
      Vec3 inside = building->position() + building->rotation() * Vec3{0, 0.5f, z};
      engine::NavMeshHit hit;
      ASSERT_TRUE(engine::NavMesh::samplePosition(inside, hit, 0.8f, engine::NavMesh::allAreas)) << inside;
      EXPECT_TRUE(agent->setDestination(hit.position));
      frame();
      EXPECT_EQ(agent->pathStatus(), engine::NavMeshPathStatus::PathComplete) << inside;
    }
  }
}

}  // namespace
