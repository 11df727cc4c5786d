/*
 * Exercises loadInventoryItems, which turns the item records of a save into items in the backpack,
 * hotbar, hand and clothing slots. Records are put in the lists by hand, the load runs, and then
 * both sides are compared: what the player holds, and what the record still lists. The two may
 * differ, because a record that cannot be turned into an item, or has no room, must stay in the
 * record so that the next save does not lose it.
 */
#include <gtest/gtest.h>

#include "game/items/clothing_item.h"
#include "game/persistence/scene/world_fixture.h"

namespace {

using testing_support::RecordWorld;

class ItemRestore : public RecordWorld {};

TEST_F(ItemRestore, SavedHandItemReturnsToTheHandFromWhereverItWasCarried) {
  struct Case {
    const char* name;
    bool inHotbar, inBackpack;
    const char* expectedHand;
  };
  // The hand is filled from items restored out of the lists, not made from equippedItem alone:
  // with the rifle in neither list the hand stays empty, though the record still names it.
  for (const Case& c : {Case{"hotbar", true, false, "Rifle"}, Case{"backpack", false, true, "Rifle"},
                        Case{"neither list", false, false, ""}}) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty player.
    controller->UnequipItem();
    // The loop runs over a copy because clearItem takes entries out of inventory->items, which
    // would invalidate the iterators of a loop over the list itself.
    for (const auto& it : std::vector(inventory->items)) inventory->clearItem(it);
    hands->Slot1->ClearSlot();
    // The lines below write hotbarItems[0] and push to inventoryItems unchecked, so the reset must
    // leave both lists present and the hotbar with at least one entry.
    manager->items.resetPlayerData();

    auto rifle = recordOf("Rifle");
    if (c.inHotbar) (*record->hotbarItems)[0] = rifle;
    if (c.inBackpack) record->inventoryItems->push_back(rifle);
    record->equippedItem = rifle;
    manager->items.loadInventoryItems();

    EXPECT_EQ(handTitle(), c.expectedHand);
    EXPECT_EQ(titleIn(hands->Slot1), c.inHotbar ? "Rifle" : "");
    EXPECT_EQ(inventory->items.size(), c.inBackpack ? 1u : 0u);
    // The hand record is the very record that was saved, or left as it was.
    EXPECT_EQ(record->equippedItem, rifle);
    if (controller->equippedItem) {
      EXPECT_EQ(controller->equippedItem->data, rifle);
    }
  }
}

TEST_F(ItemRestore, HandFilledByTheBackpackIsNotReplacedByTheHotbar) {
  auto water = recordOf("Water Bottle");
  auto rifle = recordOf("Rifle");
  record->inventoryItems->push_back(water);
  (*record->hotbarItems)[1] = rifle;
  record->equippedItem = water;
  manager->items.loadInventoryItems();
  // The rifle at hotbar index 1 still goes to Slot2, but only the record named by equippedItem may
  // take the hand.
  EXPECT_EQ(handTitle(), "Water Bottle");
  EXPECT_EQ(titleIn(hands->Slot2), "Rifle");
  EXPECT_EQ(hands->Slot2->item->data, rifle);
}

TEST_F(ItemRestore, RecordsOfNoCatalogueItemAndEmptyEntriesGiveNothingAndStayInTheRecord) {
  auto moonshine = unknownRecord("ConsumableItem", "Moonshine");
  auto renamed = unknownRecord("WeaponItem", "Rifle");  // right title, wrong class
  auto crown = unknownRecord("HatItemScript", "Crown");
  auto water = recordOf("Water Bottle");
  record->inventoryItems = ItemList{moonshine, nullptr, water};
  record->hotbarItems = ItemList{renamed, nullptr};
  record->equipment = ItemList{crown, nullptr, nullptr, nullptr, nullptr};
  record->equippedItem = moonshine;

  manager->items.loadInventoryItems();

  // Of the three entries only the water becomes an item, so it sits at index 0 of the backpack
  // while its record stays at index 2 of the list.
  ASSERT_EQ(inventory->items.size(), 1u);
  EXPECT_EQ(inventory->items[0]->data, water);
  EXPECT_EQ(titleIn(hands->Slot1), "");
  EXPECT_EQ(handTitle(), "");
  EXPECT_EQ(*record->inventoryItems, (ItemList{moonshine, nullptr, water}));
  EXPECT_EQ(*record->hotbarItems, (ItemList{renamed, nullptr}));
  EXPECT_EQ((*record->equipment)[0], crown);
  // An unknown record and a null one both give null, which the load has to skip.
  EXPECT_EQ(manager->items.createItemFromDataOnly(moonshine), nullptr);
  EXPECT_EQ(manager->items.createItemFromDataOnly(nullptr), nullptr);
}

TEST_F(ItemRestore, BackpackFullerThanItsCapacityKeepsTheRestInTheRecord) {
  ItemList saved;
  for (int i = 0; i < 6; ++i) saved.push_back(recordOf("Canned Beans"));
  record->inventoryItems = saved;
  // The sixth record is named as the hand item because the backpack fills from the front, which
  // puts the last one among those without room.
  record->equippedItem = saved.back();
  manager->items.loadInventoryItems();
  EXPECT_EQ(static_cast<int>(inventory->items.size()), inventory->space);
  EXPECT_EQ(*record->inventoryItems, saved);
  // The saved hand item was among those left out: it is not taken into the hand either.
  EXPECT_EQ(handTitle(), "");
  EXPECT_EQ(record->equippedItem, saved.back());

  // Writing and rereading shows that the surplus reaches the disk: all six records return although
  // fewer became items.
  ASSERT_TRUE(SerializationManager::save(record->saveName, *record));
  auto reread = SerializationManager::Load(record->saveName);
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->inventoryItems->size(), 6u);
}

TEST_F(ItemRestore, ListsOfTheWrongLengthRestoreWhatTheyHoldAndLoseNothing) {
  auto pistol = recordOf("Pistol");
  auto rifle = recordOf("Rifle");
  auto extra = recordOf("Fire Axe");
  // The fire axe at index 2 lies past Slot1 and Slot2, so it gets no slot, but it must not be cut
  // from the list.
  record->hotbarItems = ItemList{pistol, rifle, extra};
  auto cap = recordOf("Cap");
  record->equipment = ItemList{cap};
  manager->items.loadInventoryItems();

  EXPECT_EQ(titleIn(hands->Slot1), "Pistol");
  EXPECT_EQ(titleIn(hands->Slot2), "Rifle");
  EXPECT_EQ(record->hotbarItems->size(), 3u);
  EXPECT_EQ((*record->hotbarItems)[2], extra);
  EXPECT_TRUE(clothes->WornEquipment[0]);
  ASSERT_GE(record->equipment->size(), 1u);
  EXPECT_EQ((*record->equipment)[0], cap);

  // Only the five clothing slots are worn; an entry past them stays in the record.
  clothes->dequipClothing(ClothingItem::clothingType::hat);
  // The hat is off by now, so a filled slot 0 after the next load could only have come from index
  // 5.
  auto farCap = recordOf("Cap");
  record->equipment = ItemList{nullptr, nullptr, nullptr, nullptr, nullptr, farCap};
  manager->items.loadInventoryItems();
  EXPECT_FALSE(clothes->WornEquipment[0]);
  EXPECT_EQ(*record->equipment, (ItemList{nullptr, nullptr, nullptr, nullptr, nullptr, farCap}));

  // A one-entry hotbar still takes a second item.
  record->hotbarItems = ItemList{nullptr};
  // Index 1 is past the end of a one-entry list, so the list has to grow before the record is
  // stored.
  manager->items.addHotbarItem(copyOf("Pistol"), 1);
  EXPECT_EQ(record->hotbarItems->size(), 2u);
}

TEST_F(ItemRestore, EveryWornPieceComesBackAndWidensTheBackpackBeforeItIsFilled) {
  auto cap = recordOf("Cap");
  auto shirt = recordOf("Shirt");
  auto trousers = recordOf("Trousers");
  auto backpack = recordOf("Small Backpack");
  record->equipment = ItemList{cap, shirt, nullptr, trousers, backpack};
  ItemList carried;
  for (int i = 0; i < 20; ++i) carried.push_back(recordOf("Soda"));
  record->inventoryItems = carried;

  manager->items.loadInventoryItems();

  // Slot 2 is left out because its entry in the saved equipment is null.
  for (std::size_t slot : {0u, 1u, 3u, 4u}) EXPECT_TRUE(clothes->WornEquipment[slot]) << slot;
  // The restored pieces carry the saved records, in their slots.
  EXPECT_EQ(*record->equipment, (ItemList{cap, shirt, nullptr, trousers, backpack}));
  // The worn pieces add 14 places. Were the backpack filled before they are put on, it would stop
  // at defaultSpace and the size check below would fail.
  int capacity = inventory->defaultSpace + 4 + 4 + 6;
  EXPECT_EQ(inventory->space, capacity);
  EXPECT_EQ(static_cast<int>(inventory->items.size()), capacity);
}

TEST_F(ItemRestore, TakingOffAHatLeavesItInTheBackpackRecord) {
  manager->items.loadInventoryItems();
  auto cap = recordedCopyOf<ClothingItem>("Cap");
  inventory->addItem(cap);
  clothes->equip(cap);
  // With the cap cleared from the backpack, the single record found there at the end can only have
  // been put there by dequipClothing.
  inventory->clearItem(cap);
  ASSERT_EQ((*record->equipment)[0], cap->data);
  clothes->dequipClothing(ClothingItem::clothingType::hat);
  EXPECT_EQ((*record->equipment)[0], nullptr);
  ASSERT_EQ(record->inventoryItems->size(), 1u);
  EXPECT_EQ((*record->inventoryItems)[0], cap->data);
}

}  // namespace
