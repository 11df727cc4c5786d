// Mods and the content check as a modder meets them in the built game: the test mod under tests/mods
// adds an item, replaces the punch with an Ogg file and the rocks with a glTF model that is also their collider; broken content
// is listed at once by --check-content; the modding guide's reference is what the game writes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/ashgrove/register.h"
#include "engine/app/application.h"
#include "engine/app/files.h"
#include "engine/app/preferences.h"
#include "engine/assets/catalogue.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/mods/mods.h"
#include "engine/physics/physics.h"
#include "engine/physics/shapes.h"
#include "engine/render/mesh_renderer.h"
#include "game/items/item.h"
#include "game/persistence/save_data.h"
#include "game/persistence/serialization_manager.h"
#include "support/picture.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

const std::string game = ASHGROVE_EXE;

class TestMod : public ::testing::Test {
 protected:
  TestMod() {
    fs::create_directories(fs::path(data.path) / "mods");
    fs::copy(std::string(ASHGROVE_SOURCE_DIR) + "/tests/mods/TestMod", fs::path(data.path) / "mods" / "TestMod",
             fs::copy_options::recursive);
  }
  TempDir data;
};

TEST_F(TestMod, ItsItemSoundAndModelReplaceAndAddToTheContent) {
  engine::Log::setEchoToStderr(false);
  engine::Application::setPersistentDataPath(data.path);
  engine::Preferences::reload();
  {
    engine::Runtime runtime;
    registerTypes();
    ASSERT_EQ(engine::Mods::load().size(), 1u);
    ASSERT_EQ(engine::Mods::list()[0].state, engine::Mod::State::On) << engine::Mods::list()[0].errors.front();
    auto& catalogue = engine::AssetCatalogue::get();
    EXPECT_EQ(catalogue.load<Item>("Items/FieldDressing")->title, "Field dressing");
    auto punch = catalogue.load<engine::AudioClip>("Sounds/Combat/Punch");
    EXPECT_EQ(punch->file, "Sounds/Combat/Punch.ogg");
    EXPECT_NEAR(punch->length(), 0.3f, 0.01f);
    engine::Object& rock = catalogue.templateAt("Templates/World/Rock");
    ASSERT_TRUE(rock.get<engine::MeshFilter>()->model);
    EXPECT_EQ(rock.get<engine::MeshFilter>()->model->assetPath, "Models/Crystal");
    EXPECT_EQ(rock.get<engine::MeshFilter>()->shape().submeshes.size(), 1u);

    // The crystal's collider is its own mesh: a ray from above meets its apex, 1.2 m up.
    runtime.instantiate(rock, {0, 0, 0}, Quat::identity());
    runtime.frame(1.0f / 60);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.point.y, 1.2f, 0.02f);
    EXPECT_FALSE(engine::Physics::raycast({0.5f, 5, 0.5f}, {0, -1, 0}, hit, 10)) << "beside the crystal, no box is there";
  }
  engine::Content::setOverlays({});
  engine::Log::setEchoToStderr(true);
}

TEST_F(TestMod, TheRunningGameReportsItOnAndDrawsItsModel) {
  fs::path report = fs::path(data.path) / "report.json";
  Outcome played = run(game + " --headless --world Crystals --frames 120 --data-dir " + data.path + " --report " + report.string());
  ASSERT_EQ(played.exitCode, 0) << played.output;
  nlohmann::json state = nlohmann::json::parse(engine::readFile(report.string()));
  EXPECT_EQ(state["mods"], nlohmann::json::parse(R"([{"name": "TestMod", "version": "1.0", "state": "on"}])"));
  EXPECT_GT(state["models"].value("Models/Crystal", 0), 0) << state["models"];
  EXPECT_GT(state["models"].value("Models/Hatchback", 0), 0) << "the default content draws its own models";

  Outcome checked = run(game + " --check-content --data-dir " + data.path);
  EXPECT_EQ(checked.exitCode, 0) << checked.output;
}

TEST_F(TestMod, TheMenusModsScreenListsItAndTurnsItOffForTheNextStart) {
  fs::path script = fs::path(data.path) / "mods.script", report = fs::path(data.path) / "report.json";
  // Mods on the main menu, then the first row's button (the pointer counts from the bottom left).
  std::ofstream(script) << "5 move 154 186\n6 button 0 down\n7 button 0 up\n40 move 1003 480\n41 button 0 down\n42 button 0 up\n";
  Outcome o = run(game + " --headless --frames 60 --input-script " + script.string() + " --data-dir " + data.path +
                  " --report " + report.string());
  ASSERT_EQ(o.exitCode, 0) << o.output;
  EXPECT_EQ(nlohmann::json::parse(engine::readFile(report.string()))["scene"], "Mods");
  nlohmann::json preferences = nlohmann::json::parse(engine::readFile((fs::path(data.path) / "preferences.json").string()));
  EXPECT_EQ(preferences.value("mod.TestMod", 1), 0) << preferences;

  Outcome next = run(game + " --headless --frames 1 --data-dir " + data.path + " --report " + report.string());
  ASSERT_EQ(next.exitCode, 0) << next.output;
  EXPECT_EQ(nlohmann::json::parse(engine::readFile(report.string()))["mods"][0]["state"], "off");
}

TEST_F(TestMod, TheCrystalRocksShowInTheWorld) {
  if (!haveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed";
  fs::path shot = fs::path(ASHGROVE_BINARY_DIR) / "screenshots" / "test_mod_crystal.png";
  fs::create_directories(shot.parent_path());
  // the crystals change the ground the zombies walk on: bake its mesh once, headless (a share of it each
  // frame), so the picture is not taken while the loading screen still waits for it
  Outcome baked = run(game + " --headless --world Crystals --frames 400 --data-dir " + data.path);
  ASSERT_EQ(baked.exitCode, 0) << baked.output;
  // then stand 10 m south of the rock nearest the crossroads town, looking at it
  nlohmann::json scene = nlohmann::json::parse(engine::readFile(std::string(ASHGROVE_CONTENT) + "/Scenes/Game.json"));
  Vec3 rock;
  auto fromTown = [](Vec3 p) { return std::hypot(p.x - 40, p.z - 60); };
  for (const auto& part : scene["objects"][0]["children"])
    if (part["name"] == "Rocks")
      for (const auto& r : part["children"]) {
        Vec3 at{r["position"][0], r["position"][1], r["position"][2]};
        if (rock.x == 0 || fromTown(at) < fromTown(rock)) rock = at;
      }
  engine::Application::setPersistentDataPath(data.path);
  std::shared_ptr<SaveData> world = SerializationManager::Load("Crystals");
  ASSERT_TRUE(world);
  world->playerPosition = rock + Vec3{0, 1, -10};
  world->playerRotation = Vec3{0, 0, 0};
  ASSERT_TRUE(SerializationManager::save("Crystals", *world));
  Outcome o = run(underXvfb(game + " --world Crystals --seed 1 --frame-time 0.05 --frames 95 --screenshot " + shot.string() +
                            " --data-dir " + data.path));
  ASSERT_EQ(o.exitCode, 0) << o.output;
  Picture pic(shot);
  ASSERT_TRUE(pic.loaded());
  int violet = 0;  // the crystal's colour, found nowhere else in the world
  for (int y = 0; y < pic.height(); ++y)
    for (int x = 0; x < pic.width(); ++x) {
      Pixel p = pic.exact(x, y);
      violet += p.b > 120 && p.r > 80 && p.g < p.r - 40 && p.b > p.g + 70;
    }
  EXPECT_GT(violet, 20) << "violet pixels of the crystal rocks in " << shot;
}

TEST(CheckContent, ListsABadItemARecipeNamingAMissingItemAndAnUnknownWaveformAtOnce) {
  TempDir dir;
  fs::path content = fs::path(dir.path) / "data";
  fs::copy(ASHGROVE_CONTENT, content, fs::copy_options::recursive);
  auto replace = [&](const std::string& file, const std::string& from, const std::string& to) {
    std::string text = engine::readFile((content / file).string());
    ASSERT_NE(text.find(from), std::string::npos) << file;
    text.replace(text.find(from), from.size(), to);
    std::ofstream(content / file) << text;
  };
  replace("Items/Antibiotics.json", "\"value\": 40", "\"value\": \"forty\"");
  replace("CraftingRecipes/Items/Bandage.json", "\"Items/Cloth\"", "\"Items/Silk\"");
  replace("Sounds/Combat/Reload.json", "\"waveform\": \"Square\"", "\"waveform\": \"Triangle\"");

  Outcome out = run(game + " --check-content " + content.string() + " --data-dir " + dir.path);
  EXPECT_EQ(out.exitCode, 1) << out.output;
  for (const std::string& expected :
       {(content / "Items/Antibiotics.json").string() + ": field 'value': expected a number, got a string",
        (content / "CraftingRecipes/Items/Bandage.json").string() + ": field 'requiredItems[0]': " +
            (content / "Items/Silk.json").string() + ": missing",
        (content / "Sounds/Combat/Reload.json").string() + ": field 'waveform': unknown value \"Triangle\""})
    EXPECT_NE(out.output.find(expected), std::string::npos) << expected << "\nin\n" << out.output;
  EXPECT_EQ(run(game + " --check-content --data-dir " + dir.path).exitCode, 0) << "the game's own content has no errors";
}

TEST(ContentReference, TheModdingGuideHoldsWhatTheGameWrites) {
  Outcome out = run(game + " --content-reference 2>/dev/null");
  ASSERT_EQ(out.exitCode, 0);
  std::string guide = engine::readFile(std::string(ASHGROVE_SOURCE_DIR) + "/docs/modding.md");
  const std::string marker = "<!-- Written by `ashgrove --content-reference`: do not edit below. -->\n\n";
  ASSERT_NE(guide.find(marker), std::string::npos);
  EXPECT_TRUE(guide.substr(guide.find(marker) + marker.size()) == out.output)
      << "docs/modding.md is out of date: run ./build/ci/bin/ashgrove --content-reference and put its output below the marker";
}

}  // namespace
