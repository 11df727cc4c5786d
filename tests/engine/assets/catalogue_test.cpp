#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/catalogue.h"
#include "engine/core/content.h"
#include "engine/assets/object_loader.h"
#include "engine/scene/scene_manager.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

struct Snack : Asset {
  std::string title;
  int calories = 0;
  std::shared_ptr<Snack> better;
  Ref<Object> model;
  template <class R>
  static void reflect(R& r) {
    r.field("title", &Snack::title);
    r.field("calories", &Snack::calories);
    r.field("better", &Snack::better);
    r.field("model", &Snack::model);
  }
};

struct Marker : Behaviour {
  float size = 1;
  Ref<Object> aim;
  template <class R>
  static void reflect(R& r) {
    r.field("size", &Marker::size);
    r.field("aim", &Marker::aim);
  }
};

class Catalogue : public testing_support::RuntimeTest {
 protected:
  Catalogue() {
    Registry::global().add<Snack>("Snack");
    Registry::global().add<Marker>("Marker");
    previousRoot = Content::root();
    Content::setRoot(dir.path);
  }
  ~Catalogue() override { Content::setRoot(previousRoot); }
  void write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir.path + "/" + path).parent_path());
    std::ofstream(dir.path + "/" + path) << text;
  }
  testing_support::TempDir dir;
  std::string previousRoot;
};

TEST_F(Catalogue, ListsAFolderInPathOrderAndLinksAssets) {
  write("Items/b.json", R"({"type": "Snack", "title": "B", "better": "Items/sub/a"})");
  write("Items/a.json", R"({"type": "Snack", "title": "A", "model": "Templates/Can"})");
  write("Items/sub/a.json", R"({"type": "Snack", "title": "SubA", "calories": 30})");
  write("Items/notes.txt", "ignored");
  write("Templates/Can.json", R"({"object": {"name": "Can", "components": [{"type": "Marker", "size": 2}]}})");
  auto all = AssetCatalogue::get().all<Snack>("Items");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->title, "A");
  EXPECT_EQ(all[1]->title, "B");
  EXPECT_EQ(all[2]->title, "SubA");
  EXPECT_EQ(all[1]->better, all[2]);  // one object per path
  ASSERT_TRUE(all[0]->model);
  EXPECT_EQ(all[0]->model->get<Marker>()->size, 2);
  EXPECT_TRUE(all[0]->model->isTemplate());
}

TEST_F(Catalogue, BadFilesNameTheFileTheFieldAndTheProblem) {
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {R"({"type": "Snack", "calories": "lots"})", "field 'calories': expected a number, got a string"},
      {R"({"type": "Snack", "calories": 1.5})", "field 'calories': expected a whole number"},
      {R"({"type": "Snack", "colour": 1})", "field 'colour': no such field"},
      {R"({"type": "Pie"})", "unknown asset class \"Pie\""},
      {R"({"title": "x"})", "needs a \"type\""},
      {R"({"type": "Snack", "better": "Items/missing"})", "Items/missing.json: missing"},
      {R"({"type": "Snack",)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    write("Items/bad.json", c.text);
    Runtime fresh;  // a new catalogue reads the file again
    try {
      AssetCatalogue::get().asset("Items/bad");
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const DataError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("Items/bad.json"), std::string::npos) << m;
      EXPECT_NE(m.find(c.expect), std::string::npos) << m;
    }
  }
}

TEST_F(Catalogue, ObjectTreesResolveReferencesAndReportBadNodes) {
  Json node = Json::parse(R"({"name": "Gun", "tag": "Interactable", "rotation": [0, 90, 0],
      "components": [{"type": "Marker", "aim": "./Barrel/Muzzle"}],
      "children": [{"name": "Barrel", "children": [{"name": "Muzzle", "position": [0, 0, 1]}]}]})");
  Object* gun = ObjectLoader::build(node, "test");
  EXPECT_TRUE(gun->activeInHierarchy());
  EXPECT_EQ(gun->get<Marker>()->aim.get(), gun->find("Barrel/Muzzle"));
  EXPECT_NEAR(gun->find("Barrel/Muzzle")->position().x, 1, 1e-4);

  Json bad = Json::parse(R"({"name": "Gun", "components": [{"type": "Marker", "aim": "./Nope"}]})");
  EXPECT_THROW(
      {
        try {
          ObjectLoader::build(bad, "gun.json");
        } catch (const DataError& e) {
          EXPECT_NE(std::string(e.what()).find("gun.json: field 'Gun > Marker.aim'"), std::string::npos) << e.what();
          throw;
        }
      },
      DataError);
  EXPECT_THROW(ObjectLoader::build(Json::parse(R"({"name": "x", "colour": 1})"), "x.json"), DataError);
  EXPECT_THROW(ObjectLoader::build(Json::parse(R"({"layer": "NoSuchLayer"})"), "x.json"), DataError);
}

TEST_F(Catalogue, AsyncSceneLoadShowsProgressAndReplacesTheScene) {
  std::string objects;
  for (int i = 0; i < 20; ++i) objects += std::string(i ? "," : "") + R"({"name": "Tree)" + std::to_string(i) + "\"}";
  write("Scenes/Forest.json", R"({"objects": [)" + objects + "]}");
  auto& scenes = SceneManager::get();
  scenes.registerSceneFile(1, "Forest", "Scenes/Forest");
  Ref<Object> old = runtime->create("old");
  Object* kept = runtime->create("console");
  runtime->keepAcrossLoads(kept);
  std::string loadedName;
  scenes.sceneLoaded.add([&](const std::string& n) { loadedName = n; });

  auto load = scenes.loadSceneAsync("Forest");
  std::vector<float> progress;
  while (!load->isDone) {
    runtime->frame(1 / 60.f);
    progress.push_back(load->progress);
    ASSERT_LT(progress.size(), 20u);
  }
  // one frame to read the file, then 8 roots a frame
  EXPECT_EQ(progress.size(), 4u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_FALSE(old);
  EXPECT_EQ(runtime->roots().size(), 21u);
  EXPECT_EQ(scenes.activeSceneName(), "Forest");
  EXPECT_EQ(scenes.activeSceneIndex(), 1);
  EXPECT_EQ(loadedName, "Forest");
}

}  // namespace
