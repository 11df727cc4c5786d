/*
 * Tests the path from JSON files to live objects: assets listed and linked by the catalogue,
 * object trees built with their references, variants of templates, and scenes loaded over many
 * frames. Two small reflected types stand in for game data, and the fixture points the content
 * root at a temporary folder that each test fills with its own files. Errors are compared by their
 * text, since the file, the field and the problem named there are what someone editing the data
 * has to go by.
 */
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

enum class Flavour { sweet, salty };

}  // namespace

// A specialisation has to be declared in a namespace that encloses engine, so the unnamed
// namespace is closed before it and opened again after.
template <>
struct engine::EnumNames<Flavour> {
  // Names stand in the order of the enumerators, as the position is the value: "salty" is 1. The
  // error for a bad flavour lists them with the range 0 to 1.
  static constexpr std::array<std::string_view, 2> names{"sweet", "salty"};
};

namespace {

// Has one field for each kind of value the loader must check: text, signed and unsigned whole
// numbers, a float, an enum, a list, a link to another asset and a link to a template. Two fields
// carry limits of different kinds: weight must be above 0, while servings may be 0.
struct Snack : Asset {
  std::string title;
  int calories = 0;
  float weight = 0;
  int servings = 1;
  Flavour flavour = Flavour::sweet;
  std::vector<unsigned> portions;
  std::shared_ptr<Snack> better;
  Ref<Object> model;
  template <class R>
  static void reflect(R& r) {
    r.field("title", &Snack::title);
    r.field("calories", &Snack::calories);
    r.field("weight", &Snack::weight).above(0);
    r.field("servings", &Snack::servings).atLeast(0);
    r.field("flavour", &Snack::flavour);
    r.field("portions", &Snack::portions);
    r.field("better", &Snack::better);
    r.field("model", &Snack::model);
  }
};

// The component used in object trees. Its size shows which file's value won, and its aim shows
// whether a reference was resolved to the right object.
struct Marker : Behaviour {
  float size = 1;
  Ref<Object> aim;
  template <class R>
  static void reflect(R& r) {
    r.field("size", &Marker::size);
    r.field("aim", &Marker::aim);
  }
};

// The types must be registered before a file naming them is read. The content root is static, so
// the former one is put back for the tests that follow.
class Catalogue : public testing_support::RuntimeTest {
 protected:
  Catalogue() {
    Registry::global().add<Snack>("Snack");
    Registry::global().add<Marker>("Marker");
    previousRoot = Content::root();
    Content::setRoot(dir.path);
  }
  ~Catalogue() override { Content::setRoot(previousRoot); }
  // Opening the stream empties an existing file, so a test can write the same path again with new
  // text.
  void write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir.path + "/" + path).parent_path());
    std::ofstream(dir.path + "/" + path) << text;
  }
  testing_support::TempDir dir;
  std::string previousRoot;
};

TEST_F(Catalogue, ListsAFolderInPathOrderAndLinksAssets) {
  // Written before a.json, so the order of creation cannot pass for the expected path order. Its
  // link names an asset in a subfolder, by path and without ".json".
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
  // The expected text is only a part of the message, and the file name is checked separately. The
  // numbers sit just past a rule: 3000000000 exceeds an int, 1e39 a float and 1e999 a double,
  // which already fails in the parser. List entries are named with their index, so the -1 in [1,
  // -1] is 'portions[1]'.
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {R"({"type": "Snack", "calories": "lots"})", "field 'calories': expected a number, got a string"},
      {R"({"type": "Snack", "calories": 1.5})", "field 'calories': expected a whole number"},
      {R"({"type": "Snack", "calories": 1e10})", "field 'calories': 10000000000.0 is out of range"},
      {R"({"type": "Snack", "calories": 3000000000})", "field 'calories': 3000000000 is out of range (-2147483648 to 2147483647)"},
      {R"({"type": "Snack", "calories": 1e999})", "field 'calories': number overflow parsing '1e999'"},
      {R"({"type": "Snack", "portions": [1, -1]})", "field 'portions[1]': -1 is out of range (0 to 4294967295)"},
      {R"({"type": "Snack", "portions": [1, 2, -1e999]})", "field 'portions[2]': number overflow parsing '-1e999'"},
      {R"({"type": "Snack", "weight": 1e39})", "field 'weight': 1e+39 is out of range for a float"},
      {R"({"type": "Snack", "weight": 0})", "field 'weight': 0 is out of range (above 0)"},
      {R"({"type": "Snack", "weight": -0.5})", "field 'weight': -0.5 is out of range (above 0)"},
      {R"({"type": "Snack", "servings": -1})", "field 'servings': -1 is out of range (at least 0)"},
      {R"({"type": "Snack", "flavour": 7})", "field 'flavour': 7 is out of range (0 to 1: sweet, salty)"},
      {R"({"type": "Snack", "flavour": -1})", "field 'flavour': -1 is out of range"},
      {R"({"type": "Snack", "colour": 1})", "field 'colour': no such field"},
      {R"({"type": "Pie"})", "unknown asset class \"Pie\""},
      {R"({"title": "x"})", "needs a \"type\""},
      {R"({"type": "Snack", "better": "Items/missing"})", "Items/missing.json: missing"},
      {R"({"type": "Snack",)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    write("Items/bad.json", c.text);
    // Declared inside the loop so that each case gets a catalogue of its own; one that had already
    // read Items/bad could answer from memory.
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
  // A path starting with "./" is resolved from the object that holds the component, here the Gun,
  // and the target is a grandchild built after it is named.
  EXPECT_EQ(gun->get<Marker>()->aim.get(), gun->find("Barrel/Muzzle"));
  // A turn of 90 degrees about y carries the muzzle's local (0, 0, 1) to x = 1. The tolerance
  // allows for rounding in the rotation.
  EXPECT_NEAR(gun->find("Barrel/Muzzle")->position().x, 1, 1e-4);

  Json bad = Json::parse(R"({"name": "Gun", "components": [{"type": "Marker", "aim": "./Nope"}]})");
  // The inner catch checks the message and throws again, so that the outer macro can still check
  // the type.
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
  // In the float range, yet no place in any world: the physics could not hold it.
  try {
    ObjectLoader::build(Json::parse(R"({"name": "Gun", "children": [{"name": "Barrel", "position": [0, 1e37, 0]}]})"), "far.json");
    ADD_FAILURE() << "no error for a place beyond any world";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("far.json: field 'Gun/Barrel.position': [0,1e+37,0] is no place in a world"),
              std::string::npos)
        << e.what();
  }
  EXPECT_THROW(ObjectLoader::build(Json::parse(R"({"layer": "NoSuchLayer"})"), "x.json"), DataError);
}

TEST_F(Catalogue, AVariantEditsTheChildrenOfTheTemplateItStartsFrom) {
  write("Templates/Walker.json", R"({"object": {"name": "Walker", "components": [{"type": "Marker", "size": 1}],
      "children": [{"name": "Body", "children": [{"name": "Sensor", "components": [{"type": "Marker", "size": 8}]}]}]}})");
  // Children are matched to the template's by name: Body and Sensor exist and are edited, Extra
  // does not and is added. Components are matched by type, so the Sensor still has one Marker, now
  // with size 12 instead of 8.
  Json node = Json::parse(R"({"name": "Runner", "template": "Templates/Walker", "components": [{"type": "Marker", "size": 2}],
      "children": [{"name": "Body", "children": [{"name": "Sensor", "position": [0, 1, 0], "components": [{"type": "Marker", "size": 12}]}]},
                   {"name": "Extra"}]})");
  Object* runner = ObjectLoader::build(node, "runner.json");
  EXPECT_EQ(runner->get<Marker>()->size, 2);
  ASSERT_EQ(runner->childCount(), 2) << "Body edited in place, Extra added";
  ASSERT_EQ(runner->find("Body")->childCount(), 1);
  const Object* sensor = runner->find("Body/Sensor");
  EXPECT_EQ(sensor->behaviours().size(), 1u);
  EXPECT_EQ(sensor->get<Marker>()->size, 12);
  EXPECT_NEAR(sensor->position().y, 1, 1e-4);
  EXPECT_EQ(AssetCatalogue::get().templateAt("Templates/Walker").find("Body/Sensor")->get<Marker>()->size, 8)
      << "the template itself is left as it was";
}

// A forest of `trees` roots, each a tree of branches larger than a frame's slice, whose marker aims at
// its last branch.
std::string forest(int trees, int branches) {
  // forest(1, 2) gives one root, Tree0, with children Branch0 and Branch1 and a marker aiming at
  // "./Branch1". Aiming at the last branch makes the reference span the whole tree, so it cannot
  // be settled from the first slice alone.
  std::string objects;
  for (int i = 0; i < trees; ++i) {
    std::string kids;
    for (int k = 0; k < branches; ++k) kids += std::string(k ? "," : "") + R"({"name": "Branch)" + std::to_string(k) + "\"}";
    objects += std::string(i ? "," : "") + R"({"name": "Tree)" + std::to_string(i) +
               R"(", "components": [{"type": "Marker", "aim": "./Branch)" + std::to_string(branches - 1) + R"("}], "children": [)" +
               kids + "]}";
  }
  return R"({"objects": [)" + objects + "]}";
}

// Names of a tree in order, depth first, with the name of each marker's aim.
std::string outline(Object& o) {
  // For forest(1, 2) this reads "Tree0->Branch1 Branch0 Branch1". A marker whose aim lies under
  // another root, such as one left pointing at the template, gets "(elsewhere)" and so spoils the
  // comparison.
  std::string text = o.name();
  if (const Marker* m = o.get<Marker>(); m && m->aim) text += "->" + m->aim->name() + (m->aim->root() == o.root() ? "" : "(elsewhere)");
  for (Object* c : o.children()) text += " " + outline(*c);
  return text;
}

// Loads the scene in one go first and keeps its outline as the measure, then loads it again
// asynchronously while recording every frame. The forest is large enough that one tree, its root
// included, exceeds copiesPerFrame.
TEST_F(Catalogue, AsyncSceneLoadIsSpreadOverFramesBehindItsLoadingScreenAndMakesWhatALoadInOneFrameMakes) {
  const std::size_t branches = SceneManager::copiesPerFrame;  // each tree's copy takes several frames
  write("Scenes/Forest.json", forest(3, static_cast<int>(branches)));
  write("Templates/Loading.json", R"({"object": {"name": "LoadingScreen"}})");
  auto& scenes = Runtime::current().service<SceneManager>();
  scenes.registerSceneFile(1, "Forest", "Scenes/Forest", "Templates/Loading");
  scenes.loadScene("Forest");
  runtime->frame(1 / 60.f);
  std::string whole;
  for (Object* root : runtime->roots()) whole += outline(*root) + "\n";

  // The reference turns false once that object is destroyed, which tells in which frames the old
  // scene was still there. The kept object has to survive the same change.
  Ref<Object> old = runtime->roots().front();
  Object* kept = runtime->create("console");
  runtime->keepAcrossLoads(kept);
  std::string loadedName;
  scenes.sceneLoaded.add([&](const std::string& n) { loadedName = n; });
  auto load = scenes.loadSceneAsync("Forest");
  struct Seen {
    float progress;
    bool oldScene, loadingScreen;
  };
  std::vector<Seen> frames;
  // The state is recorded after each frame, so the last entry is the frame in which the load
  // finished. The limit of 200 stops a load that never ends.
  while (!load->isDone) {
    runtime->frame(1 / 60.f);
    Object* screen = runtime->findByName("LoadingScreen");
    frames.push_back({load->progress, static_cast<bool>(old), screen != nullptr});
    ASSERT_LT(frames.size(), 200u);
  }

  // the file read meanwhile, then templates and copies a slice a frame: many frames, none of them alone
  EXPECT_GT(frames.size(), static_cast<std::size_t>(SceneManager::readingSeconds * 60) + 6);
  // Neighbours are compared, so the loop stops one short; the last frame has its own checks below,
  // where the screen is gone and progress is 1.
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
    EXPECT_TRUE(frames[i].loadingScreen) << "frame " << i;
    EXPECT_LE(frames[i].progress, frames[i + 1].progress) << "frame " << i;
    EXPECT_LT(frames[i].progress, 1);
  }
  EXPECT_TRUE(frames.front().oldScene) << "the old scene stays while the file is read";
  EXPECT_FALSE(frames.back().loadingScreen) << "the scene's own takes over";
  EXPECT_FLOAT_EQ(frames.back().progress, 1.0f);
  EXPECT_FALSE(old);
  EXPECT_TRUE(kept->activeInHierarchy());
  EXPECT_EQ(scenes.activeSceneName(), "Forest");
  EXPECT_EQ(loadedName, "Forest");

  std::string staged;
  // The kept object is a root as well but belongs to no scene, so it is left out of the
  // comparison.
  for (Object* root : runtime->roots())
    if (root != kept) staged += outline(*root) + "\n";
  EXPECT_EQ(staged, whole) << "the same objects in the same order, each marker aiming into its own copy";
  // Guards against two outlines that agree only because both are empty or unlinked. The space at
  // the end keeps a longer branch number from matching.
  EXPECT_NE(whole.find("Tree2->Branch" + std::to_string(branches - 1) + " "), std::string::npos) << whole.substr(0, 200);
}

// The unknown component type makes the load fail after the loading screen was asked for. The old
// object must survive, the screen must go, and no load may remain current, or the game would be
// stuck between two scenes.
TEST_F(Catalogue, ABrokenSceneFileLeavesTheOldSceneAndItsLoadingScreenGoes) {
  write("Scenes/Broken.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
  write("Templates/Loading.json", R"({"object": {"name": "LoadingScreen"}})");
  auto& scenes = Runtime::current().service<SceneManager>();
  scenes.registerSceneFile(1, "Broken", "Scenes/Broken", "Templates/Loading");
  Ref<Object> old = runtime->create("old");
  std::string failed;
  scenes.sceneFailed.add([&](int, const std::string& name, const std::string&) { failed = name; });
  auto load = scenes.loadSceneAsync("Broken");
  // Ends when the load reports itself done, with 100 frames as the limit; the checks below then
  // tell failure from a load still running.
  for (int i = 0; i < 100 && !load->isDone; ++i) runtime->frame(1 / 60.f);
  EXPECT_EQ(failed, "Broken");
  EXPECT_TRUE(old);
  EXPECT_EQ(runtime->findByName("LoadingScreen"), nullptr);
  EXPECT_EQ(scenes.currentLoad(), nullptr);
}

}  // namespace
