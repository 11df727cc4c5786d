/*
 * Checks that layer names and collision rules come from ProjectSettings.json in the content
 * folder. The first test reads the settings under the root the process starts with, while
 * ContentSettings swaps in a temporary folder and writes its own copy. The names must follow the
 * root, as the tests expect different names on layer 3.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/content.h"
#include "engine/core/layers.h"
#include "engine/core/registry.h"
#include "support/temp_dir.h"

using namespace engine;

// This suite links no physics: the names come from the content folder on first use.
TEST(Layers, NamesReadCorrectlyBeforePhysicsIsTouched) {
  EXPECT_EQ(Layers::layerToName(3), "Ground");
  EXPECT_EQ(Layers::nameToLayer("PlayerEquipped"), 7);
  EXPECT_FALSE(Layers::collide(Layers::nameToLayer("PlayerEquipped"), 0));
}

class ContentSettings : public testing::Test {
 protected:
  // The old root is stored in the initialiser list, before the body replaces it.
  ContentSettings() : previousRoot(Content::root()) { Content::setRoot(dir.path); }
  ~ContentSettings() override { Content::setRoot(previousRoot); }
  void writeSettings(const std::string& text) { std::ofstream(dir.path + "/ProjectSettings.json") << text; }
  // Gives one name for every layer up to Layers::count. Four are spelled out, so the argument
  // lands at index 3, and the loop fills the rest with empty names.
  static std::string layersWith(const std::string& third) {
    std::string list = R"("Default", "", "", ")" + third + "\"";
    for (int i = 4; i < Layers::count; ++i) list += R"(, "")";
    return R"({"physics": {"layers": [)" + list + "]}}";
  }
  testing_support::TempDir dir;
  std::string previousRoot;
};

TEST_F(ContentSettings, TheContentFolderCopyIsTheOneRead) {
  writeSettings(layersWith("Lava"));
  EXPECT_EQ(Layers::nameToLayer("Lava"), 3);
  // -1 means no such layer; it also shows that names from another root do not linger.
  EXPECT_EQ(Layers::nameToLayer("Ground"), -1);
}

TEST_F(ContentSettings, AMissingOrBadCopyNamesTheFile) {
  // The empty text stands for a missing file and must come first, because later rounds leave a
  // file behind. A failed read must not be remembered as a success, or the following round would
  // not throw.
  for (const std::string& text : {std::string(), std::string("{\"physics\": {\"gravity\": [0, 1e999, 0]}}"),
                                  std::string("{\"physics\": {}}")}) {
    if (!text.empty()) writeSettings(text);
    try {
      Layers::nameToLayer("Ground");
      ADD_FAILURE() << "no error for " << text;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(dir.path + "/ProjectSettings.json"), std::string::npos) << e.what();
    }
  }
}
