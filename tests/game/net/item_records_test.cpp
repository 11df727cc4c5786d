/*
 * Sends a player's saved items through their network form and back, and checks what survives. A
 * SaveData becomes an Inventory event through netInventoryOf, encodeMessage and decodeMessage
 * carry it as bytes, and recordOf builds item records again from the decoded NetItems. One test
 * follows nested parts, empty slots and the records' C++ types; the other follows a title longer
 * than the wire allows.
 */
#include "game/net/item_records.h"

#include <gtest/gtest.h>

namespace {

template <class Record = itemData>
std::shared_ptr<Record> record(std::string title, std::string type) {
  auto r = std::make_shared<Record>();
  // The id is built before the next line moves the title away; in the other order it could come
  // out as a bare "id-".
  r->id = "id-" + title;
  r->title = std::move(title);
  r->type = std::move(type);
  return r;
}

}  // namespace

TEST(ItemRecords, APlayersInventoryCrossesTheWireAndComesBackAsTheSameRecords) {
  auto magazine = record<MagItemData>("Rifle magazine", "MagItem");
  magazine->currentAmmo = 17;
  auto rifle = record<FirearmItemData>("Rifle", "FirearmItem");
  rifle->magItem = magazine;
  rifle->attachedAttachments = ItemList{nullptr, record("Scope", "AttachmentItem")};
  SaveData save;
  save.hotbarItems = ItemList{rifle, nullptr};
  save.inventoryItems = ItemList{record("Beans", "ConsumableItem"), record<MagItemData>("Pistol magazine", "MagItem")};
  save.equipment = ItemList{record("Jacket", "ClothingItem")};
  save.equippedItem = rifle;

  EventMessage sent{EventKind::Inventory};
  sent.inventory = netInventoryOf(save);
  std::string bytes = encodeMessage(sent);
  std::string why;
  auto back = decodeMessage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, why);
  ASSERT_TRUE(back) << why;
  const NetInventory& got = std::get<EventMessage>(*back).inventory;
  ASSERT_EQ(got.hotbar.size(), 2u);
  ASSERT_EQ(got.backpack.size(), 2u);
  ASSERT_EQ(got.clothing.size(), 1u);

  // The cast gives null if recordOf built a plain itemData, so this checks the record's class as
  // well as its contents.
  auto gun = std::dynamic_pointer_cast<FirearmItemData>(recordOf(got.equipped));
  ASSERT_TRUE(gun);
  EXPECT_EQ(gun->title, "Rifle");
  ASSERT_TRUE(gun->magItem);
  EXPECT_EQ(gun->magItem->currentAmmo, 17);
  ASSERT_TRUE(gun->attachedAttachments);
  ASSERT_EQ(gun->attachedAttachments->size(), 2u);
  EXPECT_FALSE((*gun->attachedAttachments)[0]) << "an empty attachment slot stays empty";
  EXPECT_EQ((*gun->attachedAttachments)[1]->id, "id-Scope");
  EXPECT_FALSE(recordOf(got.hotbar[1])) << "an empty hotbar slot stays empty";
  EXPECT_TRUE(std::dynamic_pointer_cast<MagItemData>(recordOf(got.backpack[1])));
  EXPECT_EQ(recordOf(got.clothing[0])->type, "ClothingItem");
  // Turning each record back into a NetItem must give the item it came from, which catches a field
  // lost on the way without naming every one.
  for (const auto& item : {got.hotbar[0], got.backpack[0], got.backpack[1], got.clothing[0]})
    EXPECT_EQ(netItemOf(recordOf(item)), item) << item.title;
}

TEST(ItemRecords, ATextTooLongForTheWireCrossesShortenedOnACharactersBoundary) {
  SaveData save;
  // 63 bytes, then a two-byte character across the 64-byte limit: as the game's ids and a long title run.
  auto long_ = record(std::string(63, 'a') + "\u00e9" + "tail", "ConsumableItem");
  save.inventoryItems = ItemList{long_};
  EventMessage sent{EventKind::Inventory};
  sent.inventory = netInventoryOf(save);
  std::string bytes = encodeMessage(sent);
  std::string why;
  auto back = decodeMessage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, why);
  ASSERT_TRUE(back) << why;
  // 63 letters and the two-byte character make 65 bytes. A cut at 64 would leave half a character,
  // so the whole character goes and 63 bytes remain.
  EXPECT_EQ(std::get<EventMessage>(*back).inventory.backpack.at(0).title, std::string(63, 'a'));
}
