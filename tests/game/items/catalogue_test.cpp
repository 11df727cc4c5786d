/*
 * Checks the item files in two ways. The shipped ones are loaded, compared for duplicate titles,
 * models and icons, and copied into a running world. Then small broken files are written to a
 * temporary content folder, and each must be refused with a message that names the file, the field
 * and the value. That second test changes the global content root, so it puts the old one back at
 * the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/assets/catalogue.h"
#include "engine/core/content.h"
#include "game/items/firearm_item.h"
#include "game/items/item_fixture.h"
#include "game/items/register.h"
#include "support/temp_dir.h"

using testing_support::ItemWorld;

class ItemCatalogue : public ItemWorld {};

TEST_F(ItemCatalogue, EveryFileLoadsAndTitlesAreUniqueWithinAClass) {
  auto& catalogue = engine::AssetCatalogue::get();
  // Loads the files one at a time under a trace, so a file that fails is named and the others are
  // still tried.
  for (const std::string& path : engine::AssetCatalogue::assetPathsIn("Items")) {
    SCOPED_TRACE(path);
    EXPECT_NO_THROW(catalogue.asset(path));
  }
  auto items = catalogue.all<Item>("Items");
  EXPECT_GE(items.size(), 30u);
  std::map<std::string, std::set<std::string>> titles;
  for (const auto& item : items) {
    SCOPED_TRACE(item->assetPath);
    // insert reports false when the title is already in the set. Sets are kept per class, so two
    // classes may share a title.
    EXPECT_TRUE(titles[item->className()].insert(item->title).second) << "duplicate title " << item->title;
    EXPECT_TRUE(item->go) << "no model";
    // Stops the test here if there is no icon, because the next line reads through it.
    ASSERT_TRUE(item->icon);
    EXPECT_TRUE(item->icon->texture()) << "icon image unreadable";
  }
  // Looking up a class that had no items creates an empty set, so a class whose files have all
  // gone is reported by this loop.
  for (const char* cls : {"Item", "AttachmentItem", "ClothingItem", "BackpackItem", "HatItemScript", "VestItem",
                          "BuildItem", "ConsumableItem", "WeaponItem", "FunctionalWeaponItem", "BlowtorchScript",
                          "FirearmItem", "MagazineItem"})
    EXPECT_FALSE(titles[cls].empty()) << "no " << cls;
}

TEST_F(ItemCatalogue, EveryItemCanBePutIntoTheWorld) {
  for (const auto& item : manager->AllItems) {
    SCOPED_TRACE(item->title);
    // Works on a copy, so that placing the item and giving it a record do not alter the shared
    // catalogue entry.
    auto copy = item->copyItem();
    EXPECT_NO_THROW(copy->generateInteract({0, 5, 0}));
    ASSERT_TRUE(copy->data);
    EXPECT_EQ(copy->data->type, item->className());
    if (auto gun = std::dynamic_pointer_cast<FirearmItem>(copy)) {
      EXPECT_TRUE(gun->currentMag);
      EXPECT_TRUE(gun->defaultSights);
    }
  }
  // Lets the placed objects run through their first frames together, where set-up errors would
  // appear.
  frames(2);
}

// Item files the game cannot use are refused at load, naming the file, the field and the value.
TEST(ItemFiles, UnusableValuesAreRefusedWithFileFieldAndValue) {
  // This test has no item world to set things up, so the item types are registered here before a
  // file can name one.
  registerItemTypes();
  testing_support::TempDir content;
  std::string previousRoot = engine::Content::root();
  engine::Content::setRoot(content.path);
  std::filesystem::create_directories(content.path + "/Items");
  // text is the whole file, and expect is what the message must say after the file's name. The two
  // large damage values fail at different stages: 1e10 is a readable number that the range check
  // refuses, while 1e999 already overflows during parsing.
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {R"({"type": "Item"})", "field 'title': missing: every item needs a title"},
      {R"({"type": "ConsumableItem", "title": ""})", "field 'title': \"\": every item needs a title"},
      {R"({"type": "FirearmItem", "title": "Gun", "rateOfFire": 0})", "field 'rateOfFire': 0: the rate of fire must be above 0"},
      {R"({"type": "FirearmItem", "title": "Gun", "rateOfFire": -5})", "field 'rateOfFire': -5: the rate of fire must be above 0"},
      {R"({"type": "FirearmItem", "title": "Gun", "fireMode": 7})", "field 'fireMode': 7 is out of range (0 to 2: semi, auto, single)"},
      {R"({"type": "FirearmItem", "title": "Gun", "damage": 1e10})", "field 'damage': 10000000000.0 is out of range"},
      {R"({"type": "FirearmItem", "title": "Gun", "damage": 1e999})", "field 'damage': number overflow parsing '1e999'"},
      {R"({"type": "MagazineItem", "title": "Mag", "ammoCapcity": 3000000000})", "field 'ammoCapcity': 3000000000 is out of range"},
      {R"({"type": "BackpackItem", "title": "Pack", "slots": -100})", "field 'slots': -100 is out of range (at least 0)"},
  };
  for (const Case& c : cases) {
    std::ofstream(content.path + "/Items/Bad.json") << c.text;
    engine::Runtime fresh;  // a new catalogue reads the file again
    try {
      engine::AssetCatalogue::get().asset("Items/Bad");
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const engine::DataError& e) {
      // Searches for the path and the reason as one piece, so a message about the right field but
      // the wrong file does not pass.
      EXPECT_NE(std::string(e.what()).find(content.path + "/Items/Bad.json: " + c.expect), std::string::npos) << e.what();
    }
  }
  // Uses 2, the highest fire mode the range allows, to show that the limit itself is accepted and
  // that the refusals above are not caused by the temporary folder.
  std::ofstream(content.path + "/Items/Good.json") << R"({"type": "FirearmItem", "title": "Gun", "fireMode": 2})";
  engine::Runtime fresh;
  EXPECT_NO_THROW(engine::AssetCatalogue::get().asset("Items/Good"));
  engine::Content::setRoot(previousRoot);
}
