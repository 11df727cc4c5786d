/*
 * Bakes navigation meshes from small collider scenes and checks what queries and agents make of
 * them. A test fills a `Runtime`, has the mesh baked by a direct call or by the first use that
 * needs it, then samples points or steps frames while an agent walks. The mesh and its cache
 * folder are reached through static functions of `NavMesh`, so the fixture gives each test a
 * folder of its own and unsets it afterwards. The cache tests tell a mesh read from a file from a
 * fresh one by what `bake` returns, and one test drives `TileBake` directly to compare a bake with
 * workers to one without.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/content.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/shapes.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

// Area masks hold one bit per area index, and "Walkable" is area 0.
constexpr int walkable = 1 << 0;

// A flat 40 m terrain with an 8 m building in its middle: its roof is an island of its own.
void buildScene(Runtime& runtime) {
  Object* t = runtime.create("Terrain");
  auto* terrain = t->add<TerrainCollider>();
  // 21 samples a side make 20 cells of 2 m, hence 40 m.
  terrain->samplesX = terrain->samplesZ = 21;
  terrain->spacing = 2;
  terrain->heights.assign(21 * 21, 0.0f);
  Object* building = runtime.create("Building");
  // The position is the box's centre: with a height of 4 it stands on the ground from y 0 to 4 and
  // covers 16 to 24 in x and z.
  building->setPosition({20, 2, 20});
  building->add<BoxCollider>()->setSize({8, 4, 8});
}

// The building's bounds of 16 to 24 drawn in by 0.2 m, so that brushing a wall does not count. The
// height limit of 3.5 leaves out whoever stands on the roof at 4.
bool insideBuilding(Vec3 p) { return p.x > 16.2f && p.x < 23.8f && p.z > 16.2f && p.z < 23.8f && p.y < 3.5f; }

}  // namespace

// Gives each test an empty cache folder named after it, so that a mesh baked by one test is never
// found by another.
class NavigationTest : public ::testing::Test {
 protected:
  std::filesystem::path cache = std::filesystem::path(ASHGROVE_BINARY_DIR) / "test-navmesh-cache" /
                                ::testing::UnitTest::GetInstance()->current_test_info()->name();
  void SetUp() override {
    // A run that was cut short may have left its files here, and the first bake of a test has to
    // miss the cache.
    std::filesystem::remove_all(cache);
    NavMesh::setCacheFolder(cache.string());
  }
  void TearDown() override {
    // The setting is static and would otherwise outlive the test, pointing at a folder about to be
    // removed.
    NavMesh::setCacheFolder("");
    std::filesystem::remove_all(cache);
  }
};

TEST_F(NavigationTest, SamplingFindsTheMeshWithinTheDistanceOnly) {
  Runtime runtime;
  buildScene(runtime);
  NavMesh::bake();
  EXPECT_EQ(NavMesh::getAreaFromName("Walkable"), 0);
  EXPECT_EQ(NavMesh::getAreaFromName("Lava"), -1);

  NavMeshHit hit;
  // The point hangs 1.5 m over flat ground, so the nearest mesh lies straight below it, within the
  // limit of 3.
  ASSERT_TRUE(NavMesh::samplePosition({5, 1.5f, 5}, hit, 3, walkable));
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.y, 0, 0.3f);
  EXPECT_NEAR(hit.position.x, 5, 0.1f);
  EXPECT_NEAR(hit.distance, 1.5f, 0.3f);
  // The same spot from 10 m up is out of reach, and the failed query must also clear the `hit`
  // flag that the one before had set.
  EXPECT_FALSE(NavMesh::samplePosition({5, 10, 5}, hit, 3, walkable));
  EXPECT_FALSE(hit.hit);
  // The roof is about 3.5 m above this point and the ground outside at least 4 m to the side, so a
  // limit of 1 finds neither while 500 does.
  EXPECT_FALSE(NavMesh::samplePosition({20, 0.5f, 20}, hit, 1, walkable)) << "inside the building";
  EXPECT_TRUE(NavMesh::samplePosition({20, 0.5f, 20}, hit, 500, walkable));
  // The point lies on the mesh, so the area mask alone rules it out.
  EXPECT_FALSE(NavMesh::samplePosition({5, 0, 5}, hit, 3, 1 << 3)) << "no polygon of area 3";
}

TEST_F(NavigationTest, AgentWalksAroundTheBuildingToItsDestination) {
  Runtime runtime;
  buildScene(runtime);
  Object* zombie = runtime.create("Zombie");
  zombie->setPosition({20, 0, 8});
  auto* agent = zombie->add<NavMeshAgent>();
  // Nothing in this test calls `bake`: the mesh is made on demand, by the time the agent is asked
  // whether it stands on it.
  ASSERT_TRUE(agent->isOnNavMesh());
  // The straight line runs along x = 20 from z 8 to 32, right through the building, so a complete
  // path has to bend around it.
  ASSERT_TRUE(agent->setDestination({20, 0, 32}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  bool entered = false;
  // Ends as soon as the agent arrives; the 600 steps only keep one that never does from looping
  // for good.
  for (int i = 0; i < 600 && Vec3::distance(zombie->position(), {20, 0, 32}) > 0.3f; ++i) {
    runtime.frame(Time::fixedDeltaTime);
    // Gathered over every step, because a shortcut through the walls would not show in the final
    // position.
    entered |= insideBuilding(zombie->position());
  }
  EXPECT_FALSE(entered);
  EXPECT_LT(Vec3::distance(zombie->position(), {20, 0, 32}), 0.3f);
  EXPECT_LT(agent->remainingDistance(), 0.3f);
  // Only the sign is checked, as the last leg comes in at a slant from a corner of the building.
  EXPECT_GT(Vec3::dot(zombie->forward(), {0, 0, 1}), 0.0f) << "turned the way it went";
}

TEST_F(NavigationTest, StoppingDistanceStopAndResume) {
  Runtime runtime;
  buildScene(runtime);
  Object* zombie = runtime.create("Zombie");
  zombie->setPosition({4, 0, 4});
  auto* agent = zombie->add<NavMeshAgent>();
  agent->stoppingDistance = 3;
  agent->setDestination({4, 0, 14});
  // The destination is 10 m off and the agent should halt about 3 m short of it; the bounds of 2
  // and 3.6 leave room for how it slows down.
  for (int i = 0; i < 300; ++i) runtime.frame(Time::fixedDeltaTime);
  float left = Vec3::distance(zombie->position(), {4, 0, 14});
  EXPECT_GT(left, 2.0f);
  EXPECT_LT(left, 3.6f);

  agent->setDestination({4, 0, 30});
  // Stopping comes after the new destination is set. The agent has to keep that destination, since
  // resuming below sets none.
  agent->setStopped(true);
  Vec3 held = zombie->position();
  for (int i = 0; i < 50; ++i) runtime.frame(Time::fixedDeltaTime);
  EXPECT_LT(Vec3::distance(zombie->position(), held), 0.3f);
  agent->setStopped(false);
  for (int i = 0; i < 50; ++i) runtime.frame(Time::fixedDeltaTime);
  EXPECT_GT(zombie->position().z, held.z + 1);
}

TEST_F(NavigationTest, RoofIsAnUnreachableIslandAndOffMeshAgentsAttachAfterAWarp) {
  Runtime runtime;
  buildScene(runtime);
  Object* zombie = runtime.create("Zombie");
  zombie->setPosition({10, 0, 10});
  auto* agent = zombie->add<NavMeshAgent>();
  // This point is on the roof: there is mesh at it, but none that connects to the ground. The next
  // destination has no mesh near it at all, and there the call itself returns false.
  agent->setDestination({20, 4, 20});
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
  EXPECT_FALSE(agent->setDestination({200, 0, 200})) << "no mesh near it";
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);

  Object* lost = runtime.create("Lost");
  lost->setPosition({20, 1, 20});  // inside the building
  auto* stuck = lost->add<NavMeshAgent>();
  EXPECT_FALSE(stuck->isOnNavMesh());
  NavMeshHit hit;
  // Searches with a wide limit for any mesh near the building, to have a valid place to warp to.
  ASSERT_TRUE(NavMesh::samplePosition(lost->position() + Vec3{0, 1, 0}, hit, 500, walkable));
  EXPECT_TRUE(stuck->warp(hit.position));
  // Disabling takes the agent off the mesh. Enabling attaches it again where it stands, which
  // works now because the warp has moved it onto the mesh.
  stuck->setEnabled(false);
  EXPECT_FALSE(stuck->isOnNavMesh());
  stuck->setEnabled(true);
  EXPECT_TRUE(stuck->isOnNavMesh());
}

TEST_F(NavigationTest, SecondLoadReadsTheCacheAndADamagedCacheIsRebaked) {
  {
    // Every load gets a scope and a runtime of its own, so the scene of one is gone before the
    // next is built.
    Runtime runtime;
    buildScene(runtime);
    // `bake` returns true when the mesh was read from a file and false when it had to be baked.
    EXPECT_FALSE(NavMesh::bake()) << "the first load bakes";
  }
  // Exactly one file must be there, because the next line takes the first entry for the mesh.
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(cache), {}), 1);
  std::filesystem::path file = std::filesystem::directory_iterator(cache)->path();
  {
    Runtime runtime;
    buildScene(runtime);
    EXPECT_TRUE(NavMesh::bake()) << "the second load reads the cache";
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::samplePosition({5, 1, 5}, hit, 3, walkable));
  }
  {
    // Opening for both reading and writing keeps the content, so the seven bytes spoil the middle
    // of the file without emptying it.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(200);
    f.write("garbage", 7);
  }
  {
    Runtime runtime;
    buildScene(runtime);
    EXPECT_FALSE(NavMesh::bake()) << "a damaged cache is baked again";
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::samplePosition({5, 1, 5}, hit, 3, walkable));
  }
  {
    Runtime runtime;
    buildScene(runtime);
    // Moving the box changes the geometry, so the mesh kept for the first scene must not be served
    // for this one.
    runtime.findByName("Building")->setPosition({10, 2, 10});
    EXPECT_FALSE(NavMesh::bake()) << "other geometry, other cache entry";
  }
}

TEST_F(NavigationTest, AFolderWhereTheCacheFileShouldBeIsAMissingCache) {
  std::filesystem::path file;
  {
    Runtime runtime;
    buildScene(runtime);
    NavMesh::bake();
    // A real bake tells the name the cache uses for this scene; a folder then takes that very
    // name.
    file = std::filesystem::directory_iterator(cache)->path();
  }
  std::filesystem::remove(file);
  // The inner folder keeps the outer one from being empty, so a plain remove of the path could not
  // delete it.
  std::filesystem::create_directories(file / "inside");
  Runtime runtime;
  buildScene(runtime);
  testing_support::LogCapture log;
  EXPECT_FALSE(NavMesh::bake()) << "baked afresh";
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::samplePosition({5, 1, 5}, hit, 3, walkable));
  EXPECT_FALSE(log.contains("damaged"));
  // The odd cache entry must not surface as a logged exception either; the text of the line is
  // printed if one does.
  for (const auto& [kind, line] : log.lines) EXPECT_NE(kind, LogKind::Exception) << line;
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside")) << "the folder is left alone";
}

// A bake begun in the background counts its tiles; the frame puts the mesh in place when it is done,
// and a query before then waits for it rather than finding nothing.
TEST_F(NavigationTest, BackgroundBakeShowsItsProgressAndQueriesWaitForIt) {
  Runtime runtime;
  buildScene(runtime);
  EXPECT_FLOAT_EQ(NavMesh::bakeProgress(), 1) << "nothing under way";
  NavMesh::bakeInBackground();
  // Has to be read before any query, since a query waits for the bake and would bring the progress
  // to 1.
  EXPECT_LT(NavMesh::bakeProgress(), 1);
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::samplePosition({5, 1.5f, 5}, hit, 3, walkable)) << "the query waited for the bake";
  EXPECT_FLOAT_EQ(NavMesh::bakeProgress(), 1);

  NavMesh::bakeInBackground();  // the cached mesh this time: in place at once, in the same frame in every run
  EXPECT_FLOAT_EQ(NavMesh::bakeProgress(), 1);
  EXPECT_TRUE(NavMesh::samplePosition({5, 1.5f, 5}, hit, 3, walkable));
}

// A bake in the background goes a slice of tiles a frame, cut by triangle counts, so that the mesh is in
// place in the same frame in every run.
TEST_F(NavigationTest, BackgroundBakeEndsInTheSameFrameInEveryRun) {
  auto framesToBake = [this] {
    // Each run must really bake. A mesh left in the cache would be in place at once, after no
    // frames at all.
    std::filesystem::remove_all(cache);
    Runtime runtime;
    Object* t = runtime.create("Terrain");
    auto* terrain = t->add<TerrainCollider>();
    // 81 samples 2 m apart make a 160 m square, large enough to need several slices; the point
    // sampled below is its centre.
    terrain->samplesX = terrain->samplesZ = 81;
    terrain->spacing = 2;
    terrain->heights.assign(81 * 81, 0.0f);
    NavMesh::bakeInBackground();
    int frames = 0;
    // The progress may stand still from one frame to the next but must not fall back. The bound of
    // 1000 frames ends a bake that never finishes.
    for (float last = 0; NavMesh::bakeProgress() < 1 && frames < 1000; ++frames) {
      EXPECT_GE(NavMesh::bakeProgress(), last);
      last = NavMesh::bakeProgress();
      runtime.frame(1.0f / 60);
    }
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::samplePosition({80, 0, 80}, hit, 1, walkable));
    return frames;
  };
  int first = framesToBake();
  EXPECT_GT(first, 1) << "more than one slice";
  EXPECT_EQ(framesToBake(), first);
}

// Started workers bake every tile while nobody asks for a slice, and the slices handed out after are
// those of a bake without workers: the frame in which the mesh is whole does not depend on them.
TEST_F(NavigationTest, WorkersBakeAheadOfTheSlicesAndLeaveThemAsTheyWere) {
  Runtime runtime;
  Object* t = runtime.create("Terrain");
  auto* terrain = t->add<TerrainCollider>();
  terrain->samplesX = terrain->samplesZ = 81;
  terrain->spacing = 2;
  terrain->heights.assign(81 * 81, 0.0f);
  TriangleSoup soup = staticGeometry(runtime);
  // Two bakes of the same triangles, of which only `ahead` is given workers, so any difference
  // between them comes from the workers.
  TileBake ahead(soup, {}, ""), alone(soup, {}, "");
  ahead.startWorkers();
  // Polls for at most 2000 times 10 ms, some 20 seconds.
  for (int waited = 0; ahead.builtShare() < 1 && waited < 2000; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FLOAT_EQ(ahead.builtShare(), 1) << "the workers went on alone";
  // `builtShare` counts the tiles the workers have made and `share` those handed out by `step`, so
  // one can be full while the other is still at zero.
  EXPECT_FLOAT_EQ(ahead.share(), 0) << "no slice was handed out yet";
  int slices = 0;
  while (!alone.done()) {
    // Both get the same budget in each round, and their shares must agree after every one, not
    // just at the end.
    ahead.step(2000);
    alone.step(2000);
    ++slices;
    EXPECT_FLOAT_EQ(ahead.share(), alone.share());
  }
  EXPECT_GT(slices, 1);
  EXPECT_TRUE(ahead.done());
  NavMeshPtr a = ahead.finish(), b = alone.finish();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->getMaxTiles(), b->getMaxTiles());
}

// A mesh shipped in the content's navigation folder is read before the cache and a bake; a damaged
// one is refused and baked past.
TEST_F(NavigationTest, AShippedMeshIsReadAndADamagedOneIsBakedPast) {
  {
    Runtime runtime;
    buildScene(runtime);
    NavMesh::bake();
  }
  // The content folder is placed inside the cache folder, so that `TearDown` removes it along with
  // the rest.
  std::filesystem::path content = cache / "content", shipped = content / NavMesh::shippedFolder;
  std::filesystem::create_directories(shipped);
  std::filesystem::path cached;
  // Skips the content folder, which was created in here just now; the only regular file is the
  // mesh.
  for (const auto& e : std::filesystem::directory_iterator(cache))
    if (e.is_regular_file()) cached = e.path();
  std::filesystem::path file = shipped / cached.filename();
  // Moved, not copied: with the cache empty, a mesh read from a file can only be the shipped one.
  // It keeps its name, by which it is looked up.
  std::filesystem::rename(cached, file);
  Content::setOverlays({content.string()});  // as a mod would ship it
  {
    Runtime runtime;
    buildScene(runtime);
    EXPECT_TRUE(NavMesh::bake()) << "the shipped mesh is read";
    EXPECT_FALSE(std::filesystem::exists(cached)) << "and nothing is baked into the cache";
  }
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(200);
    f.write("garbage", 7);
  }
  {
    Runtime runtime;
    buildScene(runtime);
    testing_support::LogCapture log;
    EXPECT_FALSE(NavMesh::bake()) << "a damaged shipped mesh is baked past";
    // Here a warning is wanted, unlike with a folder in the place of the cache file.
    EXPECT_TRUE(log.contains("damaged"));
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::samplePosition({5, 1, 5}, hit, 3, walkable));
  }
  // `TearDown` does not reset the overlays, so the test clears them itself before its folder goes.
  Content::setOverlays({});
}
