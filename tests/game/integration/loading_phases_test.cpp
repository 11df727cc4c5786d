#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/time.h"
#include "game/integration/game_scene_fixture.h"
#include "game/items/clothing_item.h"
#include "game/persistence/scene/loading_screen.h"
#include "game/world/envoirnment_controller.h"

namespace {

using testing_support::GameScene;

class LoadingPhases : public GameScene {
 protected:
  // What the test sees at the end of each frame.
  struct Snapshot {
    float time;
    bool manager, spawning, playerExists, loadingShown, hotbarFilled;
  };

  Snapshot look() const {
    auto& manager = SaveLoadManager::instance;
    auto& hands = HandsManager::instance;
    return {engine::Time::time(),
            static_cast<bool>(manager),
            SpawnHandler::instance && SpawnHandler::instance->isSpawningPlayer,
            static_cast<bool>(playerController::instance),
            manager && manager->loadingScreen && manager->loadingScreen->enabled(),
            hands && hands->Slot1 && hands->Slot1->item};
  }

  std::vector<Snapshot> run(int count) {
    std::vector<Snapshot> out;
    for (int i = 0; i < count; ++i) {
      frame();
      out.push_back(look());
    }
    return out;
  }

  // A world saved in play: a place, a rifle in the hotbar.
  void saveWorldInPlay(const std::string& name) {
    ASSERT_TRUE(enterWorld(name));
    auto& world = record();
    world.playerPosition = {5, 0, 7};
    world.playerRotation = {0, 45, 0};
    world.hotbarItems = ItemList{std::make_shared<itemData>(), nullptr};
    auto& rifle = (*world.hotbarItems)[0];
    rifle->type = "FirearmItem";
    rifle->title = "Rifle";
    rifle->id = "Rifle.ID:7";
    ASSERT_TRUE(SerializationManager::save(name, world));
  }
};

TEST_F(LoadingPhases, WarmUpThenFourFramesOfSpawnThenItemsTierAndScreenInOneFrame) {
  saveWorldInPlay("Phases");
  enter("Phases");
  std::vector<Snapshot> frames = run(200);

  auto first = [&](auto pred) {
    return static_cast<int>(std::find_if(frames.begin(), frames.end(), pred) - frames.begin());
  };
  int sceneFrame = first([](const Snapshot& s) { return s.manager; });
  int spawnStart = first([](const Snapshot& s) { return s.spawning; });
  int loaded = first([](const Snapshot& s) { return !s.loadingShown && s.manager; });
  ASSERT_LT(loaded, static_cast<int>(frames.size()));

  // The warm-up ends in the first frame 2 s after the scene's first one; the next frame starts the spawn.
  auto since = [&](int i) {
    return frames[static_cast<std::size_t>(i)].time - frames[static_cast<std::size_t>(sceneFrame)].time;
  };
  EXPECT_GE(since(spawnStart - 1), 2.0f - 1e-4f);
  EXPECT_LT(since(spawnStart - 2), 2.0f - 1e-4f);

  // Spawning is seen in the starting frame and the three after it; the old player is gone meanwhile.
  for (int i = spawnStart; i < spawnStart + 3; ++i) EXPECT_TRUE(frames[static_cast<std::size_t>(i)].spawning) << i;
  EXPECT_FALSE(frames[static_cast<std::size_t>(spawnStart + 3)].spawning);
  EXPECT_TRUE(frames[static_cast<std::size_t>(spawnStart + 3)].playerExists);

  // The next frame restores the items, applies the tier and hides the screen; never earlier.
  EXPECT_EQ(loaded, spawnStart + 4);
  for (int i = 0; i < loaded; ++i) EXPECT_FALSE(frames[static_cast<std::size_t>(i)].hotbarFilled) << i;
  EXPECT_TRUE(frames[static_cast<std::size_t>(loaded)].hotbarFilled);

  // The saved place, and the hotbar rifle with its saved record.
  Vec3 at = player().object().position();
  EXPECT_NEAR(at.x, 5, 1e-4);
  EXPECT_NEAR(at.z, 7, 1e-4);
  EXPECT_EQ(hotbarItem(0)->data->id, "Rifle.ID:7");
}

TEST_F(LoadingPhases, LoadingBarRisesUntilTheScreenIsHidden) {
  enter("Bar");
  float last = -1;
  for (int i = 0; i < 200 && SaveLoadManager::instance == nullptr; ++i) frame();
  while (SaveLoadManager::instance->loadingScreen->enabled()) {
    float now = SaveLoadManager::instance->loadingProgress();
    EXPECT_GE(now, last);
    last = now;
    frame();
  }
  EXPECT_GT(last, 0.8f);
  EXPECT_FLOAT_EQ(SaveLoadManager::instance->loadingProgress(), 1);
}

TEST_F(LoadingPhases, TheLoadingScreenKeepsDrawingAndRisingWhileTheSceneIsMade) {
  enter("Made", true);
  struct Seen {
    bool counted, screenShown;
    float bar;
  };
  std::vector<Seen> making;
  while (!SaveLoadManager::instance && making.size() < 300) {
    frame();
    auto screens = runtime->findAll<LoadingScreen>();
    bool shown = screens.size() == 1 && screens[0]->get<engine::ui::Canvas>()->enabled();
    making.push_back({SaveLoadManager::loading(), shown, shown ? screens[0]->progressBar->value() : -1});
  }
  ASSERT_TRUE(SaveLoadManager::instance);
  EXPECT_GT(making.size(), 20u) << "the scene is made over many frames";
  for (std::size_t i = 0; i < making.size(); ++i) {
    EXPECT_TRUE(making[i].counted) << "frame " << i << " counts as loading";
    EXPECT_TRUE(making[i].screenShown) << "frame " << i;
    if (i > 0) {
      EXPECT_GE(making[i].bar, making[i - 1].bar) << "frame " << i;
    }
  }
  EXPECT_GT(making[making.size() - 2].bar, making.front().bar);
  EXPECT_LE(making[making.size() - 2].bar, SaveLoadManager::sceneShare);
  // the scene's own screen takes over where the stand-in left off and the world loads as ever
  EXPECT_GE(SaveLoadManager::instance->loadingProgress(), SaveLoadManager::sceneShare);
  EXPECT_TRUE(finishLoading());
  EXPECT_TRUE(playerController::instance);
  EXPECT_FALSE(SaveLoadManager::loading());
}

TEST_F(LoadingPhases, WorldSavedDeadStartsOverWithFullStatsAndNothingCarried) {
  ASSERT_TRUE(enterWorld("Dead"));
  auto& world = record();
  world.health = 0;
  world.hunger = 12;
  world.playerPosition = {5, 0, 7};
  auto soda = std::make_shared<itemData>();
  soda->type = "ConsumableItem";
  soda->title = "Soda";
  world.inventoryItems = ItemList{soda};
  ASSERT_TRUE(SerializationManager::save("Dead", world));

  enter("Dead");
  ASSERT_TRUE(finishLoading());
  EXPECT_EQ(record().health, 100);
  EXPECT_EQ(record().hunger, 100);
  EXPECT_EQ(player().health, 100);
  EXPECT_TRUE(record().inventoryItems->empty());
  EXPECT_TRUE(Inventory::instance->items.empty());
  EXPECT_TRUE(SpawnHandler::instance->playerIsSpawned);
  Vec3 at = player().object().position();
  EXPECT_FALSE(std::abs(at.x - 5) < 1e-3 && std::abs(at.z - 7) < 1e-3);  // a map spawn point, not the saved place
}

// The scene's objects go in one sweep, the environment with the manager's own tree.
TEST_F(LoadingPhases, LeavingTheSceneRecordsThePlayerAndTheHour) {
  enter("Leave");
  ASSERT_TRUE(finishLoading());
  player().object().setPosition({3, 0, 4});
  EnvoirnmentController::instance->setTime(17.5f);
  frame();
  engine::Runtime::current().service<engine::SceneManager>().loadScene(gameSceneName);
  frame();
  auto saved = SerializationManager::Load("Leave");
  ASSERT_TRUE(saved);
  EXPECT_NEAR(saved->playerPosition.x, 3, 1e-4);
  EXPECT_NEAR(saved->playerPosition.z, 4, 1e-4);
  EXPECT_NEAR(saved->timeOfDay, 17.5f, 0.01f);  // the sun turned for a frame or two
}

}  // namespace
