/*
 * Takes items through everyday use in a running game scene and checks that the live game and the
 * world's record agree. Each test enters a named world, finishes loading and copies an item out of
 * the catalogue, then acts on it by aiming, pressing keys, setting input flags or calling the game
 * directly. Results are read from the player, the inventory and clothing singletons, and the
 * record. Two tests also pause, which writes the file, and enter the same world again to see what
 * comes back.
 */
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "game/building/build_control_script.h"
#include "game/inventory/clothing_manager.h"
#include "game/items/clothing_item.h"
#include "game/integration/game_scene_fixture.h"
#include "game/items/pickups/item_script.h"

namespace {

using testing_support::GameScene;

class TypicalEvent : public GameScene {};

// A rifle lies in the world, is looked at and picked up with F, goes to the hotbar and the hand and is
// recorded; pausing writes it to the file; entering the world again gives it back.
TEST_F(TypicalEvent, RiflePickedUpWithFIsCarriedAcrossASaveAndANewEntry) {
  enter("Typical");
  ASSERT_TRUE(finishLoading());

  engine::Object& body = player().object();
  auto rifle = catalogueItem("Rifle")->copyItem();
  engine::Object* pickup = rifle->generateInteract(body.position() + Vec3{0, 1.5f, 2});
  // The raw pointer cannot tell that the pickup was destroyed; this reference turns false, which
  // is what the check after F relies on.
  engine::Ref<engine::Object> pickupRef = pickup;
  frame();  // the pickup settles on the ground
  ASSERT_NEAR(pickup->position().y, groundUnder(pickup->position()), 0.02);

  // The settled pickup's origin lies within 0.02 of the ground, so the aim is raised by 0.02 to
  // meet the pickup rather than the terrain.
  player().firstPersonCamera->lookAt(pickup->position() + Vec3{0, 0.02f, 0});
  frame();
  ASSERT_TRUE(player().target);
  EXPECT_EQ(player().interactText->text, "Rifle");

  pressKey(engine::Key::F);
  EXPECT_FALSE(pickupRef);
  ASSERT_TRUE(hotbarItem(0));
  EXPECT_EQ(hotbarItem(0), rifle);
  EXPECT_EQ(player().equippedItem, rifle);
  // Compares pointers: the record must hold the very data object the item carries, not an equal
  // copy, so later changes to the item reach the save.
  EXPECT_EQ((*record().hotbarItems)[0], rifle->data);
  EXPECT_EQ(record().equippedItem, rifle->data);
  EXPECT_EQ(player().handsAnim->currentState(), "BasicEquip");
  // Loading builds new item and data objects, so from here on the rifle can be recognised only by
  // its id.
  std::string rifleId = rifle->data->id;

  runtime->setPaused(true);
  auto saved = SerializationManager::Load("Typical");
  ASSERT_TRUE(saved);
  ASSERT_TRUE((*saved->hotbarItems)[0]);
  EXPECT_EQ((*saved->hotbarItems)[0]->id, rifleId);
  EXPECT_EQ(saved->equippedItem, (*saved->hotbarItems)[0]);  // one record in both places

  enter("Typical");
  ASSERT_TRUE(finishLoading());
  ASSERT_TRUE(hotbarItem(0));
  EXPECT_EQ(hotbarItem(0)->title, "Rifle");
  EXPECT_EQ(hotbarItem(0)->data->id, rifleId);
  EXPECT_EQ(player().equippedItem, hotbarItem(0));
  EXPECT_TRUE(player().go);  // the rifle model is in the hand
}

TEST_F(TypicalEvent, PickupOutOfReachOrOffTheCrosshairIsNotTaken) {
  enter("Reach");
  ASSERT_TRUE(finishLoading());
  engine::Object& body = player().object();
  auto water = catalogueItem("Water Bottle")->copyItem();
  engine::Object* pickup = water->generateInteract(body.position() + Vec3{0, 0, 2});
  frame();
  // Aims 5 units to the side of a pickup only 2 units away, so the crosshair is far off it and F
  // must take nothing.
  player().firstPersonCamera->lookAt(pickup->position() + Vec3{5, 0, 0});
  pressKey(engine::Key::F);
  EXPECT_TRUE(Inventory::instance->items.empty());
  EXPECT_FALSE(player().target);

  player().firstPersonCamera->lookAt(pickup->position());
  pressKey(engine::Key::F);
  ASSERT_EQ(Inventory::instance->items.size(), 1u);
  EXPECT_EQ(player().equippedItem, water);  // empty hand takes the consumable
}

TEST_F(TypicalEvent, HatWornAndTakenOffIsInTheBackpackNextTime) {
  enter("Hat");
  ASSERT_TRUE(finishLoading());
  auto cap = catalogueItem("Cap")->copyItem();
  engine::Object* pickup = cap->generateInteract(player().object().position() + Vec3{0, 0, 2});
  frame();
  player().firstPersonCamera->lookAt(pickup->position());
  pressKey(engine::Key::F);
  ASSERT_EQ(player().equippedItem, cap);

  // The fire flag is up for a single frame, then 120 more frames run so that wearing the cap has
  // finished before the slot and the record are read.
  player().isFiring1 = true;  // wear it
  frame();
  player().isFiring1 = false;
  for (int i = 0; i < 120; ++i) frame();
  ASSERT_EQ(clothingManager::instance->WornEquipment[0], cap);
  EXPECT_EQ((*record().equipment)[0], cap->data);
  EXPECT_TRUE(record().inventoryItems->empty());

  // Has to come before the pause: the pause writes the record, and the next entry can only show
  // the cap in the backpack if it had already left the worn slot.
  clothingManager::instance->dequipClothing(ClothingItem::clothingType::hat);
  runtime->setPaused(true);
  enter("Hat");
  ASSERT_TRUE(finishLoading());
  EXPECT_FALSE(clothingManager::instance->WornEquipment[0]);
  ASSERT_EQ(Inventory::instance->items.size(), 1u);
  EXPECT_EQ(Inventory::instance->items[0]->title, "Cap");
  EXPECT_EQ(Inventory::instance->items[0]->data->id, cap->data->id);
}

TEST_F(TypicalEvent, EquippingABuildItemShowsItsStructureInFrontOfThePlayer) {
  enter("Builder");
  ASSERT_TRUE(finishLoading());
  auto wall = catalogueItem("Wall")->copyItem();
  // Equipping directly skips the pickup and the hotbar. The structure must exist as soon as this
  // returns, since no frame runs before the checks; wasBuilding is read only after one.
  wall->equip(*playerController::instance);
  BuildControlScript& builder = *BuildControlScript::instance;
  ASSERT_TRUE(builder.isBuilding);
  ASSERT_TRUE(builder.currentStructure);
  EXPECT_EQ(builder.currentStructure->layer(), engine::Layers::nameToLayer("InBuild"));
  Vec3 anchor = builder.PlayerBuilder->position();
  EXPECT_NEAR(builder.currentStructure->position().y, anchor.y + BuildControlScript::projectionHeight, 1e-4);
  frame();
  EXPECT_TRUE(player().wasBuilding);
}

}  // namespace
