#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ashgrove/register.h"
#include "engine/app/application.h"
#include "engine/app/preferences.h"
#include "engine/input/input.h"
#include "engine/render/terrain.h"
#include "engine/scene/scene_manager.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/items/item.h"
#include "game/persistence/serialization_manager.h"
#include "game/persistence/scene/enter_world.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/player_controller.h"
#include "game/player/spawn_handler.h"
#include "support/runtime_fixture.h"

namespace testing_support {

// The game scene as the build ships it, entered headless with a world of a scratch data folder.
class GameScene : public ::testing::Test {
 protected:
  static constexpr int loadingFrameLimit = 600;

  GameScene() {
    engine::Log::setEchoToStderr(false);
    engine::Application::setPersistentDataPath(dataDir.path);
    engine::Preferences::reload();
  }
  ~GameScene() override {
    runtime.reset();
    engine::Log::setEchoToStderr(true);
  }

  // A fresh runtime with the game scene requested; the scene arrives in the next frame, or, made over
  // frames behind its loading screen as the game enters a world, some frames later.
  void enter(const std::string& world, bool overFrames = false) {
    runtime.reset();
    Random::seed(99);
    runtime = std::make_unique<engine::Runtime>();
    static bool registered = (registerTypes(), true);
    (void)registered;
    ASSERT_TRUE(enterWorld(world));
    auto& scenes = engine::Runtime::current().service<engine::SceneManager>();
    scenes.registerSceneFile(1, gameSceneName, "Scenes/Game", "Templates/UI/LoadingScreen");
    if (overFrames) scenes.loadSceneAsync(gameSceneName);
    else scenes.loadScene(gameSceneName);
  }

  void frame() { runtime->frame(1.0f / 60.0f); }

  // Frames until the loading screen is gone; false when it never goes.
  bool finishLoading() {
    for (int i = 0; i < loadingFrameLimit; ++i) {
      frame();
      auto& manager = SaveLoadManager::instance;
      if (manager && manager->loadingScreen && !manager->loadingScreen->enabled()) return true;
    }
    return false;
  }

  void pressKey(engine::Key key) {
    auto& input = engine::Runtime::current().service<engine::Input>();
    input.keyChanged(key, true);
    frame();
    input.keyChanged(key, false);
    frame();
  }

  static std::shared_ptr<Item> catalogueItem(const std::string& title) {
    for (const auto& item : SaveLoadManager::instance->AllItems)
      if (item->title == title) return item;
    throw std::runtime_error("no catalogue item " + title);
  }

  static playerController& player() { return *playerController::instance; }
  static std::shared_ptr<Item> hotbarItem(int position) {
    auto& slot = position == 0 ? HandsManager::instance->Slot1 : HandsManager::instance->Slot2;
    return slot->item;
  }
  static SaveData& record() { return *SaveData::current(); }
  // Height of the scene's terrain under a point.
  float groundUnder(Vec3 point) const { return runtime->findAll<engine::Terrain>().at(0)->sampleHeight(point); }

  TempDir dataDir;
  std::unique_ptr<engine::Runtime> runtime;
};

}  // namespace testing_support
