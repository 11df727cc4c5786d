#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/assets/catalogue.h"
#include "game/items/firearm_item.h"
#include "game/items/item_fixture.h"

using testing_support::ItemWorld;

class ItemCatalogue : public ItemWorld {};

TEST_F(ItemCatalogue, EveryFileLoadsAndTitlesAreUniqueWithinAClass) {
  auto& catalogue = engine::AssetCatalogue::get();
  for (const std::string& path : engine::AssetCatalogue::assetPathsIn("Items")) {
    SCOPED_TRACE(path);
    EXPECT_NO_THROW(catalogue.asset(path));
  }
  auto items = catalogue.all<Item>("Items");
  EXPECT_GE(items.size(), 30u);
  std::map<std::string, std::set<std::string>> titles;
  for (const auto& item : items) {
    SCOPED_TRACE(item->assetPath);
    EXPECT_TRUE(titles[item->className()].insert(item->title).second) << "duplicate title " << item->title;
    EXPECT_TRUE(item->go) << "no model";
    ASSERT_TRUE(item->icon);
    EXPECT_TRUE(item->icon->texture()) << "icon image unreadable";
  }
  for (const char* cls : {"Item", "AttachmentItem", "ClothingItem", "BackpackItem", "HatItemScript", "VestItem",
                          "BuildItem", "ConsumableItem", "WeaponItem", "FunctionalWeaponItem", "BlowtorchScript",
                          "FirearmItem", "MagazineItem"})
    EXPECT_FALSE(titles[cls].empty()) << "no " << cls;
}

TEST_F(ItemCatalogue, EveryItemCanBePutIntoTheWorld) {
  for (const auto& item : manager->AllItems) {
    SCOPED_TRACE(item->title);
    auto copy = item->copyItem();
    EXPECT_NO_THROW(copy->generateInteract({0, 5, 0}));
    ASSERT_TRUE(copy->data);
    EXPECT_EQ(copy->data->type, item->className());
    if (auto gun = std::dynamic_pointer_cast<FirearmItem>(copy)) {
      EXPECT_TRUE(gun->currentMag);
      EXPECT_TRUE(gun->defaultSights);
    }
  }
  frames(2);
}
