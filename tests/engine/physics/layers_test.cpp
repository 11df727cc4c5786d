/*
 * Checks the layer table shared through static functions: names to indices and back, masks, which
 * pairs collide, and how settings text replaces it. Loading either succeeds or throws DataError
 * and leaves the table as it was, which matters because all tests here read the same table.
 */
#include <gtest/gtest.h>

#include "engine/core/project_settings.h"
#include "engine/core/registry.h"
#include "engine/physics/layers.h"

using namespace engine;

TEST(Layers, BuiltInTableNamesTheGameLayersAndMasksThem) {
  for (const char* name : {"Default", "Ignore Raycast", "Ground", "Sensor", "PlayerEquipped", "PlayerWear", "InBuild",
                           "ConnectionPoint"})
    EXPECT_GE(Layers::nameToLayer(name), 0) << name;
  EXPECT_EQ(Layers::nameToLayer("Default"), 0);
  EXPECT_EQ(Layers::nameToLayer("Nope"), -1);
  EXPECT_EQ(Layers::layerToName(Layers::nameToLayer("Ground")), "Ground");
  // An index outside the 32 layers gives an empty name, just as an unknown name gives -1.
  EXPECT_EQ(Layers::layerToName(40), "");
  int g = Layers::nameToLayer("Ground"), s = Layers::nameToLayer("Sensor");
  // The unknown name adds no bit. Shifting by its -1 would be undefined, so getMask() has to leave
  // it out.
  EXPECT_EQ(LayerMask::getMask({"Ground", "Sensor", "Nope"}), (1 << g) | (1 << s));
  EXPECT_TRUE(Layers::collide(0, g));
  EXPECT_FALSE(Layers::collide(Layers::nameToLayer("PlayerEquipped"), 0));
  int cp = Layers::nameToLayer("ConnectionPoint");
  EXPECT_TRUE(Layers::collide(cp, Layers::nameToLayer("InBuild")));
  // The matrix is symmetric: the order of the two layers makes no difference.
  EXPECT_TRUE(Layers::collide(Layers::nameToLayer("InBuild"), cp));
  EXPECT_FALSE(Layers::collide(cp, 0));
}

TEST(Layers, BadSettingsAreRefusedWithAClearMessageAndTheTableStays) {
  // In order: text that isn't JSON, a table with one entry instead of 32, a number as a name, a
  // name used twice, and a matrix that refers to an unknown layer.
  const char* cases[] = {
      "not json",
      R"({"physics": {"layers": ["Default"]}})",
      R"({"physics": {"layers": [1, "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                 "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""]}})",
      R"({"physics": {"layers": ["A", "A", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                 "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""]}})",
      R"({"physics": {"layers": ["A", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                 "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""],
                      "collisionMatrix": {"A": ["Missing"]}}})",
  };
  for (const char* text : cases) {
    EXPECT_THROW(ProjectSettings::load(text, "test.json"), DataError) << text;
    // Ground keeps its index even after the last case, whose layer list is valid and only its
    // matrix is wrong, so nothing may be applied before everything is checked.
    EXPECT_EQ(Layers::nameToLayer("Ground"), 3) << text;
  }
  try {
    ProjectSettings::load(R"({"physics": {"layers": ["Default"]}})", "bad.json");
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos);
  }
}

TEST(Layers, ShippedFileLoads) {
  EXPECT_NO_THROW(ProjectSettings::loadFile(ASHGROVE_SOURCE_DIR "/data/ProjectSettings.json"));
  EXPECT_THROW(ProjectSettings::loadFile("/nonexistent/ProjectSettings.json"), DataError);
}
