// Values a data file may hold within their type that no game can use are refused at load, naming the
// file, the field and the value: the shipped content, spoiled one value at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ashgrove/register.h"
#include "engine/assets/catalogue.h"
#include "engine/core/content.h"
#include "engine/core/registry.h"
#include "engine/core/runtime.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Copies the stream unchanged, line breaks included, because one search text below spans several
// lines. A file that cannot be opened yields an empty string, which the search assertion then
// catches.
std::string textOf(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Works on a temporary copy of the content, so the shipped files stay untouched. Each round spoils
// one value, loads that file through a new catalogue, checks the message and puts the text back.
TEST(ContentValues, CountsSizesChancesAndPlacesNoGameCanUseAreRefusedWithFileFieldAndValue) {
  registerTypes();
  const std::string shipped = engine::Content::root();
  testing_support::TempDir content;
  fs::copy(shipped, content.path, fs::copy_options::recursive);
  engine::Content::setRoot(content.path);
  struct Case {
    const char* file;
    const char* find;
    const char* replace;
    const char* expect;
  };
  for (const Case& c : {
           // "At least 0" admits zero while "above 0" does not, hence a mass of 0 beside the
           // negative one. The last case spoils only y: 1e37 still fits a float, and z stays as
           // the file has it.
           Case{"Items/SmallBackpack.json", "\"slots\": 6", "\"slots\": -100", "slots': -100 is out of range (at least 0)"},
           Case{"Templates/Zombies/Zombie.json", "\"health\": 100", "\"health\": -1",
                "ZombieBrain.health': -1 is out of range (above 0)"},
           Case{"Vehicles/Hatchback.json", "\"mass\": 1050", "\"mass\": -1300", "mass': -1300 is out of range (above 0)"},
           Case{"Vehicles/Hatchback.json", "\"mass\": 1050", "\"mass\": 0", "mass': 0 is out of range (above 0)"},
           Case{"Zones/Loot/House.json", "\"commonChance\": 60", "\"commonChance\": -5",
                "commonChance': -5 is out of range (at least 0)"},
           Case{"Vehicles/Hatchback.json", "\"Engine\",\n    \"position\": [\n     0,\n     0.8200000000000001",
                "\"Engine\", \"position\": [0, 1e37",
                "Engine.position': [0,1e+37,1.2999999999999998] is no place in a world"},
       }) {
    SCOPED_TRACE(c.file + std::string(": ") + c.replace);
    const fs::path file = fs::path(content.path) / c.file;
    const std::string original = textOf(file);
    std::string spoiled = original;
    ASSERT_NE(spoiled.find(c.find), std::string::npos);
    // The temporary stream closes at the end of this statement, so the spoiled text is on disk
    // before the load.
    std::ofstream(file) << spoiled.replace(spoiled.find(c.find), std::string(c.find).size(), c.replace);
    // The catalogue is asked by path without extension, such as Items/SmallBackpack.
    const std::string path = fs::path(c.file).replace_extension().string();
    engine::Runtime fresh;  // a new catalogue reads the file again
    try {
      // Files with an "object" key load as templates, the rest as plain assets.
      if (original.find("\"object\"") != std::string::npos) engine::AssetCatalogue::get().templateAt(path);
      else engine::AssetCatalogue::get().asset(path);
      ADD_FAILURE() << "no error";
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(file.string() + ": field '"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
    }
    // Hatchback.json serves several cases, so each must begin from the original text.
    std::ofstream(file) << original;
  }
  engine::Content::setRoot(shipped);
}

}  // namespace
