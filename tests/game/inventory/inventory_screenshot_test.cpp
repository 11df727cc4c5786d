#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/application.h"
#include "game/persistence/save_data.h"
#include "game/persistence/serialization_manager.h"
#include "support/picture.h"
#include "support/process.h"
#include "support/temp_dir.h"

// The inventory screen in a window on a virtual display, in a world whose player wears a large backpack
// and a vest over a full backpack: each tab, the sections the worn pieces add, and an open action menu.

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

std::shared_ptr<itemData> record(const std::string& type, const std::string& title, int n) {
  std::shared_ptr<itemData> r = type == "MagazineItem" ? std::make_shared<MagItemData>() : std::make_shared<itemData>();
  if (auto* magazine = dynamic_cast<MagItemData*>(r.get())) magazine->currentAmmo = 17;
  r->type = type;
  r->title = title;
  r->id = title + ".ID:" + std::to_string(n);
  return r;
}

class InventoryScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): no display to draw on";
    engine::Application::setPersistentDataPath(dir.path);
    SaveData world;
    world.saveName = "Stocked";
    world.equipment = ItemList(5);
    (*world.equipment)[2] = record("VestItem", "Vest", 0);
    (*world.equipment)[4] = record("BackpackItem", "Large Backpack", 1);
    world.inventoryItems = ItemList{};
    const char* kinds[][2] = {{"Item", "Cloth"},         {"Item", "Wood Planks"},        {"Item", "Nails"},
                              {"ConsumableItem", "Bandage"}, {"MagazineItem", "Rifle Magazine"}, {"Item", "Sticks"},
                              {"ConsumableItem", "Soda"},    {"Item", "Rope"}};
    for (int i = 0; i < 12 + 12 + 4; ++i)
      world.inventoryItems->push_back(record(kinds[i % 8][0], kinds[i % 8][1], 10 + i));
    ASSERT_TRUE(SerializationManager::save("Stocked", world));
  }

  // Tenth-of-a-second frames, so the world is in after some 60: the screen opens in frame 70 and `steps`
  // follow; the picture is taken after frame 80.
  fs::path shoot(const std::string& name, const std::string& steps) {
    fs::path script = fs::path(dir.path) / (name + ".txt"), shot = fs::path(dir.path) / (name + ".png");
    std::ofstream(script) << "70 press B\n71 release B\n" << steps;
    Outcome o = run(underXvfb(std::string(ASHGROVE_EXE) + " --world Stocked --frame-time 0.1 --frames 80" +
                              " --screenshot " + shot.string() + " --data-dir " + dir.path + " --input-script " +
                              script.string()));
    EXPECT_EQ(o.exitCode, 0) << o.output;
    return shot;
  }

  TempDir dir;
};

bool orange(Pixel p) { return p.r > 200 && p.g > 130 && p.g < 200 && p.b < 130; }
bool grey(Pixel p) { return p.r > 60 && p.r < 150 && std::abs(p.r - p.b) < 25; }
int distance(Pixel a, Pixel b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Screen pixels of the layout (1600 x 900 units shown at 0.8): tabs at the top, the backpack's sections
// on the left, the worn pieces in the middle column.
TEST_F(InventoryScreenshot, BackpackTabWithTheSectionsOfTwoWornPieces) {
  Picture pic(shoot("backpack", "73 move 300 400\n74 scroll -6\n"));
  ASSERT_TRUE(pic.loaded());
  EXPECT_TRUE(orange(pic.at(120, 27))) << "backpack tab lit " << pic.at(120, 27);
  EXPECT_TRUE(grey(pic.at(315, 27))) << "crafting tab dim " << pic.at(315, 27);
  // Worn: vest and backpack cells hold icons, the hat's is empty.
  Pixel hat = pic.at(735, 150), vest = pic.at(735, 329), bag = pic.at(735, 508);
  EXPECT_LT(distance(hat, {61, 66, 77}), 20) << "empty hat cell " << hat;
  EXPECT_GT(vest.g, vest.b + 40) << "vest icon " << vest;
  EXPECT_GT(bag.g, bag.r + 40) << "backpack icon " << bag;
  // Scrolled down: the vest's section title and its four cells, then the bag's section.
  EXPECT_GT(distance(pic.at(90, 390), {61, 66, 77}), 30) << "first vest cell holds an item " << pic.at(90, 390);
  EXPECT_LT(distance(pic.at(577, 390), {33, 35, 41}), 20) << "no fifth vest cell " << pic.at(577, 390);
  EXPECT_GT(distance(pic.at(334, 540), {33, 35, 41}), 30) << "the bag's cells below " << pic.at(334, 540);
}

TEST_F(InventoryScreenshot, CraftingAndBuildingTabsListTheirRecipes) {
  for (auto [name, x] : {std::pair{"crafting", 316}, std::pair{"building", 512}}) {
    SCOPED_TRACE(name);
    Picture pic(shoot(name, "73 move " + std::to_string(x) + " 692\n74 button 0 down\n75 button 0 up\n"));
    ASSERT_TRUE(pic.loaded());
    EXPECT_TRUE(orange(pic.at(x, 27))) << "its tab lit " << pic.at(x, 27);
    EXPECT_TRUE(grey(pic.at(120, 27))) << "backpack tab dim " << pic.at(120, 27);
    Pixel slot = pic.at(400, 200);
    EXPECT_LT(distance(slot, {44, 46, 54}), 25) << "recipe slot " << slot;
    // The first recipe's counts are met (green), the second's are not (red).
    Pixel met = pic.at(623, 180), missing = pic.at(623, 340);
    EXPECT_GT(met.g, met.r + 60) << "green count " << met;
    EXPECT_GT(missing.r, missing.g + 60) << "red count " << missing;
  }
}

TEST_F(InventoryScreenshot, PressingACellOpensItsMenuOverTheCellsAfterIt) {
  Picture pic(shoot("menu", "73 move 90 540\n74 button 0 down\n75 button 0 up\n"));
  ASSERT_TRUE(pic.loaded());
  Pixel button = pic.at(170, 200);
  EXPECT_GT(button.b, button.r + 80) << "blue menu button over the next cell " << button;
}

}  // namespace
