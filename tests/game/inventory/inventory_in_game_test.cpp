#include <gtest/gtest.h>

#include <algorithm>

#include "game/integration/game_scene_fixture.h"
#include "game/inventory/clothing_manager.h"
#include "game/inventory/crafting_ui.h"
#include "game/inventory/inventory_ui.h"
#include "game/items/clothing_item.h"
#include "game/items/pickups/item_script.h"
#include "game/player/player_movement_handler.h"
#include "game/player/pause_menu.h"

// The screen as the player template carries it into the game scene.

namespace {

class InventoryInGame : public testing_support::GameScene {
 protected:
  // A catalogue item as a pickup leaves it: recorded and in the backpack.
  std::shared_ptr<ClothingItem> carried(const std::string& title) {
    auto item = std::dynamic_pointer_cast<ClothingItem>(catalogueItem(title)->copyItem());
    engine::Object* scratch = runtime->create("scratch");
    item->generateData(*scratch);
    engine::destroy(scratch);
    EXPECT_TRUE(Inventory::instance->addItem(item));
    return item;
  }
  void click() {
    auto& input = engine::Runtime::current().service<engine::Input>();
    input.mouseButtonChanged(0, true);
    frame();
    input.mouseButtonChanged(0, false);
    frame();
  }
  void frames(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) frame();
  }
  // Every place an item can be: the backpack, the hotbar, the body and the ground.
  int placesOf(const std::shared_ptr<Item>& item) {
    int places = static_cast<int>(std::count(Inventory::instance->items.begin(), Inventory::instance->items.end(), item));
    for (const auto& worn : clothingManager::instance->WornEquipment) places += worn == item;
    places += hotbarItem(0) == item;
    places += hotbarItem(1) == item;
    for (ItemScript* pickup : runtime->findAll<ItemScript>()) places += pickup->item == item;
    return places;
  }
};

TEST_F(InventoryInGame, BOpensTheScreenTheWornSetShapesItAndTheHotbarCellsOfferTheirMenu) {
  enter("Pockets");
  ASSERT_TRUE(finishLoading());
  InventoryUI& screen = *InventoryUI::instance;
  EXPECT_TRUE(screen.object().isChildOf(&player().object()));
  EXPECT_FALSE(screen.isOpen());
  pressKey(engine::Key::B);
  ASSERT_TRUE(screen.isOpen());
  EXPECT_TRUE(player().LookLocked);
  EXPECT_EQ(screen.allSlots.size(), static_cast<std::size_t>(Inventory::instance->defaultSpace));
  for (const auto& cell : screen.allSlots) EXPECT_TRUE(cell);
  EXPECT_GE(craftingUI::instance->craftingGrid->childCount(), 10);

  auto& clothes = *clothingManager::instance;
  for (const auto& cell : clothes.EquipmentUISlots) EXPECT_TRUE(cell && cell->clothingSlot);
  auto bag = std::dynamic_pointer_cast<ClothingItem>(catalogueItem("Large Backpack")->copyItem());
  bag->use(*playerController::instance);
  EXPECT_EQ(screen.allSlots.size(), static_cast<std::size_t>(Inventory::instance->defaultSpace + bag->slots));
  EXPECT_TRUE(clothes.BackPackTab->activeSelf());
  EXPECT_EQ(clothes.EquipmentUISlots[4]->item, bag);

  HandsManager::instance->addToSlot(catalogueItem("Rifle")->copyItem(), 0);
  HandsManager::instance->Slot1->thisBtn->onClick.raise();
  ASSERT_TRUE(screen.actionsMenuObject);
  EXPECT_EQ(screen.actionsMenuObject->childCount(), 2);
  pressKey(engine::Key::Escape);
  EXPECT_FALSE(screen.isOpen());
  EXPECT_FALSE(player().LookLocked);
  ASSERT_TRUE(PauseMenu::instance);
  EXPECT_FALSE(PauseMenu::instance->isOpen()) << "Escape closed the screen and did not pause as well";

  // The pad: back opens, east closes without crouching.
  auto& input = engine::Runtime::current().service<engine::Input>();
  input.gamepadConnectedChanged(true);
  for (auto button : {engine::GamepadButton::Back, engine::GamepadButton::East}) {
    input.gamepadButtonChanged(button, true);
    frame();
    input.gamepadButtonChanged(button, false);
    frame();
    EXPECT_EQ(screen.isOpen(), button == engine::GamepadButton::Back);
  }
  EXPECT_EQ(player().get<playerMovementHandler>()->pose, playerMovementHandler::poseMode::stand);
}

// Putting a piece on takes it out of the backpack once it is on: a piece swapped out of the hand or dropped
// during the put-on stays where it went, and the one that replaced it in the hand is not used up either.
TEST_F(InventoryInGame, APutOnInterruptedBySwappingOrDroppingKeepsEveryPieceInOnePlace) {
  enter("Wardrobe");
  ASSERT_TRUE(finishLoading());
  auto backpack = carried("Small Backpack"), vest = carried("Vest");
  auto& clothes = *clothingManager::instance;

  backpack->equip(*playerController::instance);
  click();  // the put-on begins: 1.5 s
  ASSERT_TRUE(player().isBusy);
  frames(0.3f);
  vest->equip(*playerController::instance);  // the screen's EQUIP on the vest, while the backpack goes on
  frames(2);
  EXPECT_EQ(placesOf(backpack), 1);
  EXPECT_EQ(placesOf(vest), 1);
  EXPECT_FALSE(clothes.WornEquipment[4]) << "the backpack left the hand before it was taken";
  EXPECT_EQ(player().equippedItem, vest);
  const auto& recorded = *record().inventoryItems;
  EXPECT_EQ(std::count(recorded.begin(), recorded.end(), vest->data), 1) << "the save still holds the vest";

  player().UnequipItem();
  backpack->equip(*playerController::instance);
  click();
  frames(0.3f);
  Inventory::instance->DropItem(backpack);
  frames(2);
  EXPECT_EQ(placesOf(backpack), 1) << "on the ground only, not worn as well";
  EXPECT_FALSE(clothes.WornEquipment[4]);

  // Uninterrupted, the piece moves from the backpack onto the body.
  vest->equip(*playerController::instance);
  click();
  frames(2);
  EXPECT_EQ(clothes.WornEquipment[2], vest);
  EXPECT_EQ(placesOf(vest), 1);
}

}  // namespace
