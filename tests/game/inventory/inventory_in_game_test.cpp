/*
 * Works the inventory screen with the player, clothing, hands and pause menu of the loaded scene,
 * where their wiring to each other counts. One test carries a single state through opening,
 * wearing a backpack, the menu of a hotbar cell and closing by Escape and by pad, so later steps
 * rest on the earlier ones.
 */
#include <gtest/gtest.h>

#include "game/integration/game_scene_fixture.h"
#include "game/inventory/clothing_manager.h"
#include "game/inventory/crafting_ui.h"
#include "game/inventory/inventory_ui.h"
#include "game/items/clothing_item.h"
#include "game/player/player_movement_handler.h"
#include "game/player/pause_menu.h"

// The screen as the player template carries it into the game scene.

namespace {

class InventoryInGame : public testing_support::GameScene {};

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
  // The cast gives access to `slots`, which the capacity check below needs. Calling use directly
  // wears the bag at once, without waiting for an animation.
  auto bag = std::dynamic_pointer_cast<ClothingItem>(catalogueItem("Large Backpack")->copyItem());
  bag->use();
  EXPECT_EQ(screen.allSlots.size(), static_cast<std::size_t>(Inventory::instance->defaultSpace + bag->slots));
  EXPECT_TRUE(clothes.BackPackTab->activeSelf());
  // Index 4 is the backpack's place in the worn set.
  EXPECT_EQ(clothes.EquipmentUISlots[4]->item, bag);

  // Slot index 0 is the cell called Slot1.
  HandsManager::instance->addToSlot(catalogueItem("Rifle")->copyItem(), 0);
  // Raising the event runs the button's handlers directly, without a pointer or a layout.
  HandsManager::instance->Slot1->thisBtn->onClick.raise();
  ASSERT_TRUE(screen.actionsMenuObject);
  EXPECT_EQ(screen.actionsMenuObject->childCount(), 2);
  pressKey(engine::Key::Escape);
  EXPECT_FALSE(screen.isOpen());
  EXPECT_FALSE(player().LookLocked);
  ASSERT_TRUE(PauseMenu::instance);
  EXPECT_FALSE(PauseMenu::instance->isOpen()) << "Escape closed the screen and did not pause as well";

  // The pad: back opens, east closes without crouching.
  auto& input = engine::Input::current();
  input.gamepadConnectedChanged(true);
  for (auto button : {engine::GamepadButton::Back, engine::GamepadButton::East}) {
    // A frame down and a frame up, so that the game sees a full press before the next button.
    input.gamepadButtonChanged(button, true);
    frame();
    input.gamepadButtonChanged(button, false);
    frame();
    // True after Back, false after East.
    EXPECT_EQ(screen.isOpen(), button == engine::GamepadButton::Back);
  }
  EXPECT_EQ(player().get<playerMovementHandler>()->pose, playerMovementHandler::poseMode::stand);
}

}  // namespace
