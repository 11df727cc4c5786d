#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ashgrove/game_loop.h"
#include "app/ashgrove/options.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "game/persistence/serialization_manager.h"
#include "support/runtime_fixture.h"

// Cars as a player meets them in the shipped game: a world entered headless, played by an input script
// and read back through its report and its save.

namespace {

using testing_support::TempDir;
namespace fs = std::filesystem;

class VehiclesInPlay : public ::testing::Test {
 protected:
  static constexpr float frameTime = 0.05f;  // the world has loaded by frame 97
  // The first map spawn point; the player looks along +z from it.
  static constexpr Vec3 spot{49, 23.05f, 169.1f};

  VehiclesInPlay() {
    engine::Log::setEchoToStderr(false);
    engine::Application::setPersistentDataPath(dataDir.path);
    world.saveName = "Lot";
    world.playerPosition = spot;
    world.allVehicles.emplace();
  }
  ~VehiclesInPlay() override { engine::Log::setEchoToStderr(true); }

  // A hatchback of this health broadside `ahead` metres in front of the player.
  void carAhead(float ahead, int health) {
    auto car = std::make_shared<VehicleData>();
    car->title = "Hatchback";
    car->position = spot + Vec3{0, 0, ahead};
    car->rotation = {0, 90, 0};
    car->health = health;
    world.allVehicles->push_back(car);
  }

  nlohmann::json play(const std::string& script, int frames) {
    if (!SerializationManager::save(world.saveName, world)) ADD_FAILURE() << "the world was not saved";
    fs::path input = fs::path(dataDir.path) / "input.txt", report = fs::path(dataDir.path) / "state.json";
    std::ofstream(input) << script;
    Options o;
    o.headless = true;
    o.frames = frames;
    o.frameTime = frameTime;
    o.seed = 1;
    o.dataDir = dataDir.path;
    o.world = world.saveName;
    o.inputScript = input.string();
    o.report = report.string();
    EXPECT_EQ(runGame(o), 0);
    return nlohmann::json::parse(std::ifstream(report));
  }

  // The health of the saved hatchback nearest the spot ahead, or -1 when none is left.
  int savedCarHealth(float ahead) {
    auto saved = SerializationManager::Load(world.saveName);
    int health = -1;
    for (const auto& car : saved && saved->allVehicles ? *saved->allVehicles : std::vector<std::shared_ptr<VehicleData>>{})
      if (car->title == "Hatchback" && Vec3::distance(car->position, spot + Vec3{0, 0, ahead}) < 2) health = car->health;
    return health;
  }

  TempDir dataDir;
  SaveData world;
};

TEST_F(VehiclesInPlay, APlayerWhoDiedMidPunchAndWasRevivedGetsIntoTheCar) {
  carAhead(2.6f, 100);
  world.health = 5;
  world.thirst = 0;  // the last 5 health go 6 s after the spawn, while the player punches the car
  nlohmann::json s = play("107 button 0 down\n"
                          "257 button 0 up\n"
                          "# the death screen's revive button (y counts up from the bottom), then a five-second video\n"
                          "265 move 490 320\n267 button 0 down\n268 button 0 up\n"
                          "397 press F\n398 release F\n",
                          417);
  const nlohmann::json& player = s["player"];
  ASSERT_TRUE(player.is_object()) << s.dump();
  EXPECT_TRUE(player["alive"].get<bool>());
  EXPECT_EQ(player["health"], 50) << "revived";
  EXPECT_TRUE(player["driving"].get<bool>()) << "F gets the revived player in";
}

TEST_F(VehiclesInPlay, TheBlowtorchHeldOnADamagedCarRepairsIt) {
  carAhead(2.6f, 40);
  auto torch = std::make_shared<itemData>();
  torch->id = "torch";
  torch->title = "Blowtorch";
  torch->type = "BlowtorchScript";
  world.hotbarItems = ItemList{torch, nullptr};
  world.equippedItem = torch;
  // Held for 1.5 s: the torch works every half second, mending the player's 20 each time.
  nlohmann::json s = play("107 button 0 down\n137 button 0 up\n", 157);
  EXPECT_EQ(s["player"]["equipped"], "Blowtorch");
  EXPECT_EQ(savedCarHealth(2.6f), 80);
}

TEST_F(VehiclesInPlay, ACarExploding3AndAHalfMetresAwayKillsThePlayer) {
  carAhead(3.5f, 0);  // burning from the first frame: it blows up 10 s later
  nlohmann::json s = play("", 277);
  const nlohmann::json& player = s["player"];
  ASSERT_TRUE(player.is_object()) << s.dump();
  EXPECT_EQ(player["health"], 0) << "100 at full strength, within a unit of the blast's edge";
  EXPECT_FALSE(player["alive"].get<bool>());
}

}  // namespace
