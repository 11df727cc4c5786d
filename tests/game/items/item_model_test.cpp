/*
 * Exercises items from catalogue entry to saved record: copying, putting the copy into the world,
 * using or equipping it, and rebuilding a firearm from what was saved. ItemWorld supplies the
 * scene, the player and a fresh SaveData; copyOf yields a copy without a record, recordedCopyOf
 * one that has it. Tests that compare records or follow the world's SaveData need the latter, or
 * must call generateData or generateInteract first. Many checks look at the live item and its
 * record side by side, since a change to one has to show up in the other.
 */
#include <gtest/gtest.h>

#include "engine/physics/shapes.h"
#include "game/building/build_control_script.h"
#include "game/items/attachment_item.h"
#include "game/items/build_item.h"
#include "game/items/consumable_item.h"
#include "game/items/firearm_item.h"
#include "game/items/pickups/item_script.h"
#include "game/items/magazine_item.h"
#include "game/items/weapon_item.h"
#include "game/items/item_fixture.h"

using testing_support::ItemWorld;
using Slot = FirearmItem::attachmentTypes;

class ItemModel : public ItemWorld {};

// The copy takes over its catalogue entry's authored values but none of the state of a single
// instance: no record, no loaded magazine, empty attachment slots. The entry in turn points to the
// copy through newItem, while the copy's own newItem stays empty.
TEST_F(ItemModel, CopyKeepsClassAndAuthoredFieldsButStartsWithoutRecordMagazineOrAttachments) {
  auto catalogueRifle = std::dynamic_pointer_cast<FirearmItem>(catalogueItem("Rifle"));
  ASSERT_TRUE(catalogueRifle);
  // Set on the catalogue entry beforehand, so the later comparison proves the holder is carried
  // over instead of matching two nulls.
  catalogueRifle->holder = player;
  auto rifle = std::dynamic_pointer_cast<FirearmItem>(catalogueRifle->copyItem());
  ASSERT_TRUE(rifle);
  EXPECT_NE(rifle, catalogueRifle);
  EXPECT_EQ(catalogueRifle->newItem, rifle);
  EXPECT_EQ(rifle->className(), "FirearmItem");
  EXPECT_EQ(rifle->title, "Rifle");
  EXPECT_EQ(rifle->go, catalogueRifle->go);
  EXPECT_EQ(rifle->holder, player);
  EXPECT_EQ(rifle->mag, catalogueRifle->mag);
  EXPECT_EQ(rifle->defaultSights, catalogueRifle->defaultSights);
  EXPECT_EQ(rifle->fireMode, FirearmItem::shootMode::auto_);
  EXPECT_EQ(rifle->availableAttachments, catalogueRifle->availableAttachments);
  for (const auto& slot : rifle->attachedAttachments) EXPECT_FALSE(slot);
  EXPECT_FALSE(rifle->currentMag);
  EXPECT_FALSE(rifle->data);
  EXPECT_FALSE(rifle->newItem);

  auto ironSights = catalogueItem("Iron Sights");
  ASSERT_TRUE(ironSights->hidden);
  EXPECT_FALSE(ironSights->copyItem()->hidden);
}

TEST_F(ItemModel, FirearmPutIntoTheWorldGetsAPickupAMagazineAndARecord) {
  auto rifle = copyOf<FirearmItem>("Rifle");
  engine::Object* pickup = rifle->generateInteract({3, 1, 2});
  EXPECT_EQ(pickup->position(), (Vec3{3, 1, 2}));
  auto* script = pickup->get<ItemScript>();
  ASSERT_TRUE(script);
  EXPECT_EQ(script->item, rifle);
  EXPECT_EQ(script->interactName, "Rifle");
  auto* trigger = pickup->child(0)->get<engine::BoxCollider>();
  ASSERT_TRUE(trigger);
  EXPECT_TRUE(trigger->isTrigger());
  EXPECT_EQ(trigger->size(), Vec3::one()) << "fitted to the unit box of the body's mesh";

  ASSERT_TRUE(rifle->currentMag);
  EXPECT_EQ(rifle->currentMag->title, "Rifle Magazine");
  EXPECT_GE(rifle->currentMag->currentAmmo, 5);
  EXPECT_LE(rifle->currentMag->currentAmmo, rifle->currentMag->ammoCapcity);
  auto data = std::dynamic_pointer_cast<FirearmItemData>(rifle->data);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->title, "Rifle");
  EXPECT_EQ(data->type, "FirearmItem");
  // Searching with rfind from position 0 can match only at the start, so this is a prefix test;
  // what follows ".Time:" is left unchecked.
  EXPECT_EQ(data->id.rfind("Rifle.ID:" + std::to_string(pickup->instanceId()) + ".Time:", 0), 0u) << data->id;
  // Pointer equality: the gun's record refers to the magazine's own record, not to a duplicate, so
  // a change to the ammo count there is seen through both.
  EXPECT_EQ(data->magItem, rifle->currentMag->data);
  EXPECT_EQ(data->magItem->currentAmmo, rifle->currentMag->currentAmmo);
  EXPECT_EQ(data->magItem->type, "MagazineItem");
  ASSERT_TRUE(data->attachedAttachments);
  // One entry per slot even when nothing is mounted: a null holds the place, so an index means the
  // same slot here as on the gun.
  EXPECT_EQ(data->attachedAttachments->size(), 3u);
  for (const auto& entry : *data->attachedAttachments) EXPECT_FALSE(entry);

  // Put into the world again (dropped): a fresh record and a new magazine; the attachments stay on the gun
  // and in its record, so a save keeps them.
  auto sight = recordedCopyOf<AttachmentItem>("Red Dot Sight");
  ASSERT_TRUE(rifle->attachAttachment(sight));
  auto firstMag = rifle->currentMag;
  rifle->generateInteract({0, 0, 0});
  EXPECT_NE(rifle->data, data);
  EXPECT_NE(rifle->currentMag, firstMag);
  EXPECT_EQ(rifle->attachedAttachments[0], sight);
  const auto& recorded = *std::dynamic_pointer_cast<FirearmItemData>(rifle->data)->attachedAttachments;
  EXPECT_EQ(recorded, (std::vector<std::shared_ptr<itemData>>{sight->data, nullptr, nullptr}));
  auto restored = copyOf<FirearmItem>("Rifle");
  restored->loadData(rifle->data);
  ASSERT_TRUE(restored->attachedAttachments[0]);
  EXPECT_EQ(restored->attachedAttachments[0]->data, sight->data);
}

// generateData puts a new record in place instead of editing the old one, so first still holds the
// earlier id. Two different objects are passed in because the id is built from an object's
// instance id, as the rifle's prefix above shows.
TEST_F(ItemModel, RecordsOfOneItemDifferInIdOnly) {
  auto bandage = copyOf("Bandage");
  bandage->generateData(*runtime->create("A"));
  auto first = bandage->data;
  bandage->generateData(*runtime->create("B"));
  EXPECT_NE(first->id, bandage->data->id);
  EXPECT_EQ(first->title, bandage->data->title);
  EXPECT_EQ(first->type, "ConsumableItem");
  EXPECT_EQ(bandage->data->type, "ConsumableItem");
}

TEST_F(ItemModel, BuildItemsAndLightToolsLeaveThePromptUnnamedAndTheLightOff) {
  engine::Object* wall = copyOf("Wall")->generateInteract({});
  EXPECT_EQ(wall->get<ItemScript>()->interactName, "");
  engine::Object* torch = copyOf("Flashlight")->generateInteract({});
  EXPECT_EQ(torch->get<ItemScript>()->interactName, "");
  // Guards the check inside the loop, which would pass unnoticed if no child carried the Light
  // tag.
  bool sawLight = false;
  for (engine::Object* child : torch->children())
    if (child->compareTag("Light")) {
      sawLight = true;
      EXPECT_FALSE(child->activeSelf());
    }
  EXPECT_TRUE(sawLight);
  engine::Object* beans = copyOf("Canned Beans")->generateInteract({});
  EXPECT_EQ(beans->get<ItemScript>()->interactName, "Canned Beans");
  EXPECT_NEAR(beans->child(0)->get<engine::BoxCollider>()->size().y, 2, 1e-5) << "fitted to the cylinder, 2 tall";
}

TEST_F(ItemModel, ToolsNeverChopButAxesDo) {
  for (const char* tool : {"Flashlight", "Blowtorch"}) {
    // Turned on in the catalogue entry on purpose: the copy must come out with it off, while its
    // damage is still carried over.
    std::dynamic_pointer_cast<WeaponItem>(catalogueItem(tool))->canChop = true;
    auto copy = copyOf<WeaponItem>(tool);
    EXPECT_FALSE(copy->canChop) << tool;
    EXPECT_EQ(copy->damage, std::dynamic_pointer_cast<WeaponItem>(catalogueItem(tool))->damage) << tool;
  }
  EXPECT_TRUE(copyOf<WeaponItem>("Fire Axe")->canChop);
}

TEST_F(ItemModel, MagazineCopiesHoldBetweenFiveAndTheirCapacity) {
  auto magazine = std::dynamic_pointer_cast<MagazineItem>(catalogueItem("Pistol Magazine"));
  for (int capacity : {3, 5, 12}) {
    magazine->ammoCapcity = capacity;
    // Sorts the two bounds, since the capacity may lie below five: 12 gives 5 to 12, 5 gives
    // exactly 5, and 3 gives 3 to 5.
    int low = std::min(5, capacity), high = std::max(5, capacity);
    for (int i = 0; i < 50; ++i) {
      int ammo = std::static_pointer_cast<MagazineItem>(magazine->copyItem())->currentAmmo;
      EXPECT_GE(ammo, low) << capacity;
      EXPECT_LE(ammo, high) << capacity;
    }
  }
}

TEST_F(ItemModel, ConsumablesApplyTheirEffectThenTheConsumeRoutine) {
  // Expected stats after use. Each stat starts at 50 and the item is worth 20, so an affected one
  // reads 70 and the rest stay at 50. The value 42 matches none of the types listed before it and
  // must change nothing.
  struct Case {
    ConsumableItem::type type;
    int health, hunger, thirst, infection;
  };
  const Case cases[] = {
      {ConsumableItem::type::health, 70, 50, 50, 50},     {ConsumableItem::type::food, 50, 70, 50, 50},
      {ConsumableItem::type::water, 50, 50, 70, 50},      {ConsumableItem::type::infection, 50, 50, 50, 70},
      {ConsumableItem::type::foodNwater, 50, 70, 70, 50}, {ConsumableItem::type::healthNinfection, 70, 50, 50, 70},
      {static_cast<ConsumableItem::type>(42), 50, 50, 50, 50},
  };
  for (const Case& c : cases) {
    controller->health = controller->hunger = controller->thirst = controller->infection = 50;
    auto food = copyOf<ConsumableItem>("Canned Soup");
    food->itemType = c.type;
    food->value = 20;
    food->use(*playerController::instance);
    EXPECT_EQ(controller->health, c.health) << static_cast<int>(c.type);
    EXPECT_EQ(controller->hunger, c.hunger) << static_cast<int>(c.type);
    EXPECT_EQ(controller->thirst, c.thirst) << static_cast<int>(c.type);
    EXPECT_EQ(controller->infection, c.infection) << static_cast<int>(c.type);
  }
  // Capped at the maximum.
  controller->thirst = 90;
  // Keeps its catalogue value, which has to lift thirst from 90 to at least the maximum for this
  // check to hold.
  auto water = copyOf<ConsumableItem>("Water Bottle");
  water->use(*playerController::instance);
  EXPECT_EQ(controller->thirst, playerController::maxStat);
}

TEST_F(ItemModel, ConsumingTheHeldItemTakesItOutOfTheBackpackAndTheHand) {
  auto soda = recordedCopyOf("Soda");
  ASSERT_TRUE(inventory->addItem(soda));
  soda->equip(*playerController::instance);
  ASSERT_EQ(controller->equippedItem, soda);
  soda->use(*playerController::instance);
  // Gives the consume routine frames to finish in; after that the hand, the backpack and the saved
  // list must all have let go of the item.
  frames(120);
  EXPECT_FALSE(controller->equippedItem);
  EXPECT_TRUE(inventory->items.empty());
  EXPECT_TRUE(record->inventoryItems->empty());
}

TEST_F(ItemModel, AttachmentsReplaceBySlotAndUnsupportedOnesAreRefused) {
  auto pistol = recordedCopyOf<FirearmItem>("Pistol");
  // Refers to the list inside the pistol's record, so the checks below see attachAttachment and
  // removeAttachment edit that same list. It is of use only while pistol->data is not replaced, as
  // another generateData would do.
  auto& recorded = *std::dynamic_pointer_cast<FirearmItemData>(pistol->data)->attachedAttachments;
  auto first = recordedCopyOf<AttachmentItem>("Red Dot Sight");
  auto second = recordedCopyOf<AttachmentItem>("Red Dot Sight");
  ASSERT_TRUE(pistol->attachAttachment(first));
  ASSERT_TRUE(pistol->attachAttachment(second));
  EXPECT_EQ(pistol->attachedAttachments[0], second);
  EXPECT_EQ(recorded[0], second->data);

  // Takes the silencer off this pistol's supported list, so the attachment itself is sound and
  // only the list can cause the refusal. Slot 1 must then stay empty on the gun and in the record.
  std::erase(pistol->availableAttachments, Slot::silencer);
  testing_support::LogCapture log;
  auto silencer = recordedCopyOf<AttachmentItem>("Silencer");
  EXPECT_FALSE(pistol->attachAttachment(silencer));
  EXPECT_TRUE(log.contains("This attachment is not supported"));
  EXPECT_FALSE(pistol->attachedAttachments[1]);
  EXPECT_FALSE(recorded[1]);

  pistol->removeAttachment(Slot::sight);
  EXPECT_FALSE(pistol->attachedAttachments[0]);
  EXPECT_FALSE(recorded[0]);
}

// What equipping an attachment does depends on the hand: with nothing held it stays put, with a
// firearm held it goes into its slot, here index 2, and leaves both the backpack and the saved
// list.
TEST_F(ItemModel, AnAttachmentEquippedMountsOnTheGunInHandAndLeavesTheBackpack) {
  auto rifle = recordedCopyOf<FirearmItem>("Rifle");
  auto light = recordedCopyOf<AttachmentItem>("Weapon Light");
  ASSERT_TRUE(inventory->addItem(light));

  light->equip(*playerController::instance);  // nothing in hand: stays in the backpack
  EXPECT_EQ(inventory->items.size(), 1u);

  rifle->equip(*playerController::instance);
  ASSERT_EQ(controller->equippedItem, rifle);
  EXPECT_EQ(weapons->currentWeapon, rifle);
  light->equip(*playerController::instance);
  EXPECT_EQ(rifle->attachedAttachments[2], light);
  EXPECT_TRUE(inventory->items.empty());
  EXPECT_TRUE(record->inventoryItems->empty());
  EXPECT_TRUE(weapons->attachmentGOs[2]) << "mounted on the held gun";
}

TEST_F(ItemModel, EquippingPutsItemsInTheHandExceptMagazinesAndUnequippables) {
  testing_support::LogCapture log;
  recordedCopyOf("Pistol Magazine")->equip(*playerController::instance);
  EXPECT_TRUE(log.contains("can't equip item"));
  EXPECT_FALSE(controller->equippedItem);

  recordedCopyOf("Wood Planks")->equip(*playerController::instance);
  EXPECT_FALSE(controller->equippedItem);

  auto bat = recordedCopyOf("Baseball Bat");
  bat->equip(*playerController::instance);
  EXPECT_EQ(controller->equippedItem, bat);
  EXPECT_EQ(record->equippedItem, bat->data);

  // A firearm marked unequippable still reaches the firearm handler.
  auto pistol = recordedCopyOf<FirearmItem>("Pistol");
  pistol->notEquippable = true;
  pistol->equip(*playerController::instance);
  // The hand and the firearm handler are set separately: the bat stays the equipped item while the
  // handler's current weapon becomes the pistol.
  EXPECT_EQ(controller->equippedItem, bat);
  EXPECT_EQ(weapons->currentWeapon, pistol);
}

TEST_F(ItemModel, EquippingABuildItemEmptiesTheHandAndStartsBuilding) {
  auto* building = runtime->create("Builder")->add<BuildControlScript>();
  // Held first so that the emptied hand is a visible change and not just the starting state.
  auto bat = recordedCopyOf("Baseball Bat");
  bat->equip(*playerController::instance);
  auto wall = recordedCopyOf<BuildItem>("Wall");
  wall->equip(*playerController::instance);
  EXPECT_EQ(wall->holder, player);
  EXPECT_FALSE(controller->equippedItem);
  EXPECT_TRUE(building->isBuilding);
  EXPECT_EQ(building->currentItem, wall);
}

TEST_F(ItemModel, LoadedFirearmGetsItsAttachmentsAndMagazineBack) {
  auto sightRecord = recordedCopyOf("Red Dot Sight")->data;
  // Its title matches no catalogue item, so loading must leave that slot empty and still restore
  // the rest.
  auto lost = std::make_shared<itemData>();
  lost->title = "Laser";
  lost->type = "AttachmentItem";
  auto saved = std::make_shared<FirearmItemData>();
  saved->title = "Rifle";
  saved->type = "FirearmItem";
  // Only the ammo count is filled in; the rifle must still end up with a magazine of 7 rounds that
  // adopts this very record.
  saved->magItem = std::make_shared<MagItemData>();
  saved->magItem->currentAmmo = 7;
  saved->attachedAttachments.emplace(std::vector<std::shared_ptr<itemData>>{sightRecord, lost});  // short list

  auto rifle = copyOf<FirearmItem>("Rifle");
  rifle->loadData(saved);
  EXPECT_EQ(rifle->data, saved);
  ASSERT_TRUE(rifle->attachedAttachments[0]);
  EXPECT_EQ(rifle->attachedAttachments[0]->title, "Red Dot Sight");
  EXPECT_EQ(rifle->attachedAttachments[0]->data, sightRecord);
  EXPECT_FALSE(rifle->attachedAttachments[1]) << "a record that matches no catalogue item";
  EXPECT_FALSE(rifle->attachedAttachments[2]);
  ASSERT_TRUE(rifle->currentMag);
  EXPECT_EQ(rifle->currentMag->currentAmmo, 7);
  EXPECT_EQ(rifle->currentMag->data, saved->magItem);

  // Attaching to a gun whose saved list was short grows the list instead of writing past it.
  auto silencer = recordedCopyOf<AttachmentItem>("Silencer");
  // saved is the rifle's live record, so this shortens the list the gun writes to. The silencer
  // belongs at index 1, just past the single remaining entry, and attaching it must bring the list
  // back to 3.
  saved->attachedAttachments->resize(1);
  ASSERT_TRUE(rifle->attachAttachment(silencer));
  ASSERT_EQ(saved->attachedAttachments->size(), 3u);
  EXPECT_EQ((*saved->attachedAttachments)[1], silencer->data);
}
