/*
 * Drives the backpack, the two hotbar slots, single cells, the action menu and worn clothing
 * through the item world, and after a step compares two things: the live objects and the saved
 * record behind them. An item carries its own data pointer, so a test can check that the record
 * holds that very entry and not just an equal one. Items usually enter through the backpack or the
 * hotbar, then move by a cell's method or a button's click event. Many checks run straight after
 * the call. A test runs frames where the behaviour waits for a first frame or an animation.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/building/build_control_script.h"
#include "game/inventory/inv_slot_button.h"
#include "game/inventory/inventory_ui.h"
#include "game/items/clothing_item.h"
#include "game/items/firearm_item.h"
#include "game/items/pickups/item_script.h"
#include "game/items/magazine_item.h"
#include "game/items/item_fixture.h"

using testing_support::ItemWorld;

class Backpack : public ItemWorld {};

// Fills the backpack to its limit, then tries one item too many and a null one. Both are refused
// with false, and neither raises the change callback: the count ends at defaultSpace, one for each
// item taken.
TEST_F(Backpack, RefusesItemsOnceFullAndRecordsWhatItTakes) {
  int changes = 0;
  inventory->onItemChangedCallback.add([&] { ++changes; });
  std::vector<std::shared_ptr<Item>> taken;
  for (int i = 0; i < inventory->defaultSpace; ++i) {
    taken.push_back(recordedCopyOf("Canned Beans"));
    ASSERT_TRUE(inventory->addItem(taken.back()));
  }
  EXPECT_FALSE(inventory->addItem(recordedCopyOf("Bandage")));
  EXPECT_FALSE(inventory->addItem(nullptr));
  EXPECT_EQ(inventory->items, taken);
  EXPECT_EQ(changes, inventory->defaultSpace);
  ASSERT_EQ(record->inventoryItems->size(), taken.size());
  for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ((*record->inventoryItems)[i], taken[i]->data);

  // Loading fills without recording.
  inventory->clearItem(taken[0]);
  // clearItem has just freed one place, so this add fits. The record lost its entry with the
  // cleared item and must stay one short, since this path leaves it alone.
  EXPECT_TRUE(inventory->addItemNoSave(recordedCopyOf("Soda")));
  EXPECT_EQ(record->inventoryItems->size(), taken.size() - 1);
}

// A listener that throws stands in for any failure late in an add. addItem must catch it, return
// false and undo both the list entry and the record entry.
TEST_F(Backpack, AnAddThatFailsKeepsNeitherTheItemNorItsRecord) {
  auto bat = recordedCopyOf("Baseball Bat");
  hands->addToSlot(bat, 0);
  inventory->onItemChangedCallback.add([] { throw std::runtime_error("screen failed"); });
  EXPECT_FALSE(inventory->addItem(recordedCopyOf("Canned Beans")));
  EXPECT_TRUE(inventory->items.empty());
  EXPECT_TRUE(!record->inventoryItems || record->inventoryItems->empty());

  // The throwing listener is still registered, so the backpack refuses the bat as well. The slot
  // may let go of its item only after the backpack has accepted it, or the bat would be lost from
  // both.
  hands->Slot1->moveItem();
  EXPECT_EQ(hands->Slot1->item, bat) << "a hotbar item the backpack did not take stays in its slot";
  EXPECT_EQ((*record->hotbarItems)[0], bat->data);
  EXPECT_TRUE(inventory->items.empty());
}

TEST_F(Backpack, TakesItsDefaultSpaceOnThePlayersFirstFrame) {
  // Zero is set here so that the later 7 can only come from the player's first frame, which copies
  // defaultSpace into space.
  inventory->space = 0;
  inventory->defaultSpace = 7;
  frames(1);
  EXPECT_EQ(inventory->space, 7);
}

// The first instance of each manager keeps the static pointer. A later one logs a warning and does
// not replace it.
TEST_F(Backpack, ASecondBackpackOrHotbarWarnsAndStaysUnregistered) {
  testing_support::LogCapture log;
  runtime->create("Other")->add<Inventory>();
  runtime->create("Other")->add<HandsManager>();
  EXPECT_TRUE(log.contains("More than one instance of Inventory found!"));
  EXPECT_TRUE(log.contains("More than one instance of HandsManager found!"));
  EXPECT_EQ(Inventory::instance, inventory);
  EXPECT_EQ(HandsManager::instance, hands);

  // Once the registered one is gone, the next one takes its place.
  runtime->destroy(player);
  // No frame runs between the destroy and this line, so the static pointer has to be released by
  // then for the new backpack to register without being taken for a second one.
  auto* next = runtime->create("Next")->add<Inventory>();
  EXPECT_EQ(Inventory::instance, next);
}

TEST_F(Backpack, DroppingPutsThePickupAheadOfThePlayerWithAFreshRecord) {
  player->setPosition({10, 0, 4});
  player->setEulerAngles({0, 90, 0});  // facing +x
  auto beans = recordedCopyOf("Canned Beans");
  auto oldRecord = beans->data;
  ASSERT_TRUE(inventory->addItem(beans));
  // The counter is added after addItem, so the 2 expected below comes from DropItem alone.
  int changes = 0;
  inventory->onItemChangedCallback.add([&] { ++changes; });

  inventory->DropItem(beans);
  EXPECT_TRUE(inventory->items.empty());
  EXPECT_TRUE(record->inventoryItems->empty());
  EXPECT_EQ(changes, 2);
  auto pickups = runtime->findAll<ItemScript>();
  ASSERT_EQ(pickups.size(), 1u);
  EXPECT_EQ(pickups[0]->item, beans);
  Vec3 at = pickups[0]->object().position();
  // The pickup lies one unit along the facing direction and 1.5 up: a player at (10, 0, 4) turned
  // 90 degrees gives (11, 1.5, 4). The small tolerance absorbs rounding from the rotation.
  EXPECT_NEAR(at.x, 11, 1e-4);
  EXPECT_NEAR(at.y, 1.5f, 1e-4);
  EXPECT_NEAR(at.z, 4, 1e-4);
  // oldRecord still holds the former data, so its address cannot be reused and a different pointer
  // really means a new record.
  EXPECT_NE(beans->data, oldRecord);
}

// The item is in the backpack and in the hand at once. Dropping it has to clear the controller's
// held item and the record's copy of it too, or a load would put a dropped bat back in the hand.
TEST_F(Backpack, DroppingTheHeldItemEmptiesTheHand) {
  auto bat = recordedCopyOf("Baseball Bat");
  ASSERT_TRUE(inventory->addItem(bat));
  bat->equip(*playerController::instance);
  inventory->DropItem(bat);
  EXPECT_FALSE(controller->equippedItem);
  EXPECT_FALSE(record->equippedItem);
}

class Hotbar : public ItemWorld {};

// Pickup tries the first slot, then the second, then the backpack. The hand is filled only if it
// is empty, so the rifle stays held when the pistol arrives.
TEST_F(Hotbar, FirearmsFillTheSlotsInOrderAndOnlyTheFirstTakesTheEmptyHand) {
  auto rifle = recordedCopyOf("Rifle");
  auto pistol = recordedCopyOf("Pistol");
  ASSERT_TRUE(hands->Pickup(rifle));
  EXPECT_EQ(hands->Slot1->item, rifle);
  EXPECT_EQ((*record->hotbarItems)[0], rifle->data);
  EXPECT_EQ(controller->equippedItem, rifle);
  EXPECT_EQ(record->equippedItem, rifle->data);

  ASSERT_TRUE(hands->Pickup(pistol));
  EXPECT_EQ(hands->Slot2->item, pistol);
  EXPECT_EQ((*record->hotbarItems)[1], pistol->data);
  EXPECT_EQ(controller->equippedItem, rifle);

  // Both slots taken: a third weapon goes to the backpack.
  auto axe = recordedCopyOf("Fire Axe");
  ASSERT_TRUE(hands->Pickup(axe));
  EXPECT_EQ(inventory->items, std::vector<std::shared_ptr<Item>>{axe});
  EXPECT_TRUE(inventory->items.size() == 1 && hands->Slot1->item == rifle && hands->Slot2->item == pistol);
}

TEST_F(Hotbar, AWeaponPickedUpWhileBuildingStaysOutOfTheHand) {
  auto* building = runtime->create("Builder")->add<BuildControlScript>();
  // Set before the pickup, because the building state is what keeps the weapon out of the hand.
  // The slot is still filled as usual.
  building->isBuilding = true;
  auto rifle = recordedCopyOf("Rifle");
  ASSERT_TRUE(hands->Pickup(rifle));
  EXPECT_EQ(hands->Slot1->item, rifle);
  EXPECT_FALSE(controller->equippedItem);
}

// Both slots are free here, so the soda landing in the backpack shows that its kind decides the
// route and not a lack of room.
TEST_F(Hotbar, ConsumablesNeverTouchTheHotbar) {
  auto soda = recordedCopyOf("Soda");
  ASSERT_TRUE(hands->Pickup(soda));
  EXPECT_FALSE(hands->Slot1->item);
  EXPECT_FALSE(hands->Slot2->item);
  EXPECT_EQ(inventory->items.front(), soda);
  EXPECT_FALSE((*record->hotbarItems)[0]);
}

TEST_F(Hotbar, MovingToTheBackpackNeedsRoom) {
  auto bat = recordedCopyOf("Baseball Bat");
  hands->addToSlot(bat, 0);
  // Fills up to the current space, so that the move below has nowhere to put the bat. A refused
  // move must leave the slot and its record entry as they were.
  for (int i = 0; i < inventory->space; ++i) ASSERT_TRUE(inventory->addItem(recordedCopyOf("Nails")));
  hands->Slot1->moveItem();
  EXPECT_EQ(hands->Slot1->item, bat);
  EXPECT_EQ((*record->hotbarItems)[0], bat->data);

  // One free place is enough for the second try. The bat is appended, so it is last both in the
  // live list and in the record, and the two orders stay alike.
  inventory->clearItem(inventory->items.front());
  hands->Slot1->moveItem();
  EXPECT_FALSE(hands->Slot1->item);
  EXPECT_FALSE((*record->hotbarItems)[0]);
  EXPECT_EQ(inventory->items.back(), bat);
  EXPECT_EQ(record->inventoryItems->back(), bat->data);
}

TEST_F(Hotbar, MovingFromTheBackpackNeedsAFreeSlot) {
  auto axe = recordedCopyOf("Fire Axe");
  ASSERT_TRUE(inventory->addItem(axe));
  auto* cell = makeSlot("Cell", false);
  // No screen fills cells in this fixture, so the cell is given the axe by hand. The move then has
  // to take it out of the backpack as well, since the cell merely shows an item the backpack
  // holds.
  cell->AddItem(axe);
  hands->addToSlot(recordedCopyOf("Rifle"), 0);
  hands->addToSlot(recordedCopyOf("Pistol"), 1);
  cell->moveToHotbar();
  EXPECT_EQ(inventory->items.front(), axe);

  // Emptying the second slot also clears its record entry. The first stays taken by the rifle, so
  // the axe has to go into the second.
  hands->clearSlot(*hands->Slot2);
  EXPECT_FALSE((*record->hotbarItems)[1]);
  cell->moveToHotbar();
  EXPECT_EQ(hands->Slot2->item, axe);
  EXPECT_EQ((*record->hotbarItems)[1], axe->data);
  EXPECT_TRUE(inventory->items.empty());
  EXPECT_TRUE(record->inventoryItems->empty());
}

// Restoring a saved item must not write to the record it came from, nor put the item in the hand,
// so both are checked to be still empty.
TEST_F(Hotbar, LoadingFillsASlotWithoutRecording) {
  auto rifle = recordedCopyOf("Rifle");
  hands->loadToSlot(rifle, 3);  // any non-zero position is the second slot
  EXPECT_EQ(hands->Slot2->item, rifle);
  EXPECT_FALSE((*record->hotbarItems)[1]);
  EXPECT_FALSE(controller->equippedItem);
}

// A position is treated as zero or not zero. It must not be used as an index into the record: 3
// would lie past its two entries and -1 before them.
TEST_F(Hotbar, AnyNonZeroPositionIsRecordedAsTheSecondSlot) {
  for (int position : {3, -1}) {
    auto rifle = recordedCopyOf("Rifle");
    hands->addToSlot(rifle, position);
    EXPECT_EQ(hands->Slot2->item, rifle) << position;
    // Compares the whole list, so an entry written elsewhere or a list that has grown would show
    // up, not just a missing rifle.
    EXPECT_EQ(*record->hotbarItems, (std::vector<std::shared_ptr<itemData>>{nullptr, rifle->data})) << position;
    hands->clearSlot(*hands->Slot2);
    // A list of size 2 built this way holds two null pointers, which is how empty slots are
    // recorded.
    EXPECT_EQ(*record->hotbarItems, (std::vector<std::shared_ptr<itemData>>(2))) << "nothing left behind";
  }
}

TEST_F(Hotbar, DropButtonsDropFromTheirOwnCell) {
  auto rifle = recordedCopyOf("Rifle");
  ASSERT_TRUE(hands->Pickup(rifle));
  ASSERT_EQ(controller->equippedItem, rifle);
  auto bat = recordedCopyOf("Baseball Bat");
  ASSERT_TRUE(inventory->addItem(bat));
  inventorySlot* cell = makeSlot("Cell", false);
  cell->AddItem(bat);
  frames(1);  // cells wire their drop buttons on their first frame

  // The rifle is in the slot, in the hand and in the record. The slot's own button has to clear
  // these three places as it puts the pickup on the ground.
  hands->Slot1->removeButton->onClick.raise();
  EXPECT_FALSE(hands->Slot1->item) << "not left in the hotbar as well as on the ground";
  EXPECT_FALSE((*record->hotbarItems)[0]);
  EXPECT_FALSE(controller->equippedItem);
  cell->removeButton->onClick.raise();
  EXPECT_TRUE(inventory->items.empty());
  EXPECT_TRUE(record->inventoryItems->empty());

  std::vector<std::shared_ptr<Item>> dropped;
  for (ItemScript* pickup : runtime->findAll<ItemScript>()) dropped.push_back(pickup->item);
  // Compares in order, rifle first, so it relies on findAll returning pickups in the order they
  // were dropped. Exactly two entries also rule out an item dropped twice.
  EXPECT_EQ(dropped, (std::vector<std::shared_ptr<Item>>{rifle, bat}));
}

class Cells : public ItemWorld {};

// AddItem sets the cell's icon, buttons and count from the item it is given.
TEST_F(Cells, AMagazineCellShowsItsRoundsAndOtherCellsHideTheCount) {
  auto* cell = makeSlot("Cell", false);
  auto magazine = recordedCopyOf<MagazineItem>("Rifle Magazine");
  magazine->currentAmmo = 17;
  cell->AddItem(magazine);
  EXPECT_TRUE(cell->Count->enabled());
  EXPECT_EQ(cell->Count->text, "17");
  EXPECT_EQ(cell->icon->sprite, magazine->icon);
  EXPECT_TRUE(cell->icon->enabled());
  EXPECT_TRUE(cell->thisBtn->enabled());
  EXPECT_TRUE(cell->removeButton->interactable);

  // Replaces the magazine without clearing the cell first, so AddItem itself has to hide the old
  // count. Otherwise a bandage would show 17 rounds.
  cell->AddItem(recordedCopyOf("Bandage"));
  EXPECT_FALSE(cell->Count->enabled());

  cell->ClearSlot();
  EXPECT_FALSE(cell->item);
  EXPECT_FALSE(cell->icon->enabled());
  EXPECT_FALSE(cell->thisBtn->enabled());
  EXPECT_FALSE(cell->removeButton->interactable);
}

// The inventory screen with an action menu and button template, and one cell of each kind.
class ActionMenus : public ItemWorld {
 protected:
  // Builds the least the menu needs. The button template has a Button on itself and a Text on a
  // child, because labels() reads the text through the children and press() raises the click on
  // the button object.
  ActionMenus() {
    screen = runtime->create("InventoryScreen")->add<InventoryUI>();
    engine::Object* menu = runtime->createTemplate("ActionsMenu");
    screen->actionsMenuTemplate = menu;
    engine::Object* button = runtime->createTemplate("ItemButton");
    button->add<engine::ui::Button>();
    runtime->createTemplate("Label", button)->add<engine::ui::Text>();
    screen->itemButtonTemplate = button;
  }

  // Makes a filled cell with its click script linked back to it. The two flags pick the set of
  // buttons the menu offers, so they are set before the caller spawns the actions.
  inventorySlot* cellWith(std::shared_ptr<Item> item, bool hotbar = false, bool clothing = false) {
    inventorySlot* cell = makeSlot("Cell", hotbar);
    cell->clothingSlot = clothing;
    cell->thisBtnScript = cell->object().add<InvSlotButton>();
    cell->thisBtnScript->thisSlot = cell;
    cell->AddItem(std::move(item));
    return cell;
  }

  // Returns the menu's texts in child order, which is the order on screen. With no menu open the
  // list is empty.
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    if (!screen->actionsMenuObject) return out;
    for (engine::Object* b : screen->actionsMenuObject->children())
      out.push_back(b->getInChildren<engine::ui::Text>()->text);
    return out;
  }
  // Needs an open menu. It returns straight after raising the click, because a button may close
  // the menu and the loop must not go on over children that are gone.
  void press(const std::string& label) {
    for (engine::Object* b : screen->actionsMenuObject->children())
      if (b->getInChildren<engine::ui::Text>()->text == label) return b->get<engine::ui::Button>()->onClick.raise();
    FAIL() << "no button " << label;
  }

  InventoryUI* screen = nullptr;
};

// The cell's place is looked at as well as its item: hotbar and clothing cells have their own
// pairs. For a backpack cell the item's kind decides: an axe can be equipped and moved, a bandage
// only equipped, and planks neither.
TEST_F(ActionMenus, EachKindOfCellOffersItsButtonsInOrder) {
  using Labels = std::vector<std::string>;
  cellWith(recordedCopyOf("Rifle"), true)->spawnActions();
  EXPECT_EQ(labels(), (Labels{"EQUIP", "MOVE"}));
  cellWith(recordedCopyOf("Shirt"), false, true)->spawnActions();
  EXPECT_EQ(labels(), (Labels{"CLOSE", "UNEQUIP"}));
  cellWith(recordedCopyOf("Fire Axe"))->spawnActions();
  EXPECT_EQ(labels(), (Labels{"EQUIP", "MOVE TO HOTBAR", "DROP", "CLOSE"}));
  cellWith(recordedCopyOf("Bandage"))->spawnActions();
  EXPECT_EQ(labels(), (Labels{"EQUIP", "DROP", "CLOSE"}));
  cellWith(recordedCopyOf("Wood Planks"))->spawnActions();
  EXPECT_EQ(labels(), (Labels{"DROP", "CLOSE"}));
  // Each spawn replaced the menu before it. The frame lets the closed ones disappear before
  // buttons are counted: 7 * 2 + 2 makes 16, so the template's own button is not among them.
  frames(1);
  // Seven cells (two hotbar cells and these five) with two buttons each, and the last menu's two.
  EXPECT_EQ(runtime->findAll<engine::ui::Button>().size(), 7u * 2 + 2) << "one menu open at a time";
}

// Checks both ways out of a menu. The move does its work and closes the menu as well, while CLOSE
// has no other effect to check.
TEST_F(ActionMenus, AButtonActsThenClosesTheMenu) {
  auto axe = recordedCopyOf("Fire Axe");
  ASSERT_TRUE(inventory->addItem(axe));
  inventorySlot* cell = cellWith(axe);
  cell->spawnActions();
  press("MOVE TO HOTBAR");
  EXPECT_EQ(hands->Slot1->item, axe);
  EXPECT_TRUE(inventory->items.empty());
  EXPECT_FALSE(screen->actionsMenuObject);

  cell->spawnActions();
  press("CLOSE");
  EXPECT_FALSE(screen->actionsMenuObject);
}

TEST_F(ActionMenus, TheScreenShowsTheBackpackInItsCells) {
  engine::Object* grid = runtime->create("Grid");
  for (int i = 0; i < inventory->defaultSpace; ++i) {
    inventorySlot* cell = makeSlot("Cell", false);
    cell->object().setParent(grid);
  }
  // Has to be set before the first frame, when the screen collects its cells from this parent.
  screen->defaultSpaceParent = grid;
  frames(1);  // first frame: the screen builds its cell list and listens to the backpack
  auto soda = recordedCopyOf("Soda");
  ASSERT_TRUE(inventory->addItem(soda));
  // No frame has run since the add, so the cells are refreshed by the change callback itself.
  // Items fill the grid from child 0, and clearing the item empties that cell again.
  EXPECT_EQ(grid->child(0)->get<inventorySlot>()->item, soda);
  EXPECT_FALSE(grid->child(1)->get<inventorySlot>()->item);
  inventory->clearItem(soda);
  EXPECT_FALSE(grid->child(0)->get<inventorySlot>()->item);
}

// The body with its attachment points and material slots, and the four panels of extra cells.
class Clothing : public ItemWorld {
 protected:
  // Wires by hand what the clothing manager needs: parents for the worn models, a renderer whose
  // materials shirts replace, a panel for each kind with extra cells, and the template those cells
  // are made from.
  Clothing() {
    clothes->backpackParent = runtime->create("Back", player);
    clothes->vestParent = runtime->create("Chest", player);
    clothes->hatParent = runtime->create("Head", player);
    clothes->rend = runtime->create("Body", player)->add<engine::MeshRenderer>();
    clothes->TopTab = panel("TopTab");
    clothes->VestTab = panel("VestTab");
    clothes->BottomTab = panel("BottomTab");
    clothes->BackPackTab = panel("BackPackTab");
    engine::Object* cell = runtime->createTemplate("Cell");
    cell->add<inventorySlot>();
    clothes->inventorySlot = cell;
  }
  // The order of creation matters: the tests read the cells' parent as child 0 and the title as
  // child 1. The panel starts inactive, so finding it active later proves that putting the piece
  // on showed it.
  engine::Object* panel(const std::string& name) {
    engine::Object* tab = runtime->create(name);
    tab->add<engine::ui::RectTransform>();
    runtime->create("Cells", tab);
    runtime->create("Title", tab)->add<engine::ui::Text>();
    tab->setActive(false);
    return tab;
  }
  static float height(engine::Object& tab) { return tab.get<engine::ui::RectTransform>()->sizeDelta.y; }
};

TEST_F(Clothing, PanelsGrowByRowsOfFiveCellsAndShowTheTitle) {
  auto backpack = recordedCopyOf<ClothingItem>("Large Backpack");
  auto vest = recordedCopyOf<ClothingItem>("Vest");
  // Fixed slot counts keep the expected numbers independent of the item files: 10 + 4 gives the 14
  // extra places, and the panel heights follow from 10 and 4 cells.
  backpack->slots = 10;
  vest->slots = 4;
  backpack->use(*playerController::instance);
  vest->use(*playerController::instance);
  EXPECT_EQ(inventory->space, inventory->defaultSpace + 14);
  // The list keeps the order in which the pieces were put on, so the backpack's panel comes before
  // the vest's.
  EXPECT_EQ(clothes->activeTabs, (std::vector<engine::Ref<engine::Object>>{clothes->BackPackTab, clothes->VestTab}));
  EXPECT_FLOAT_EQ(height(*clothes->BackPackTab), 625);
  EXPECT_FLOAT_EQ(height(*clothes->VestTab), 245);
  EXPECT_EQ(clothes->BackPackTab->child(0)->childCount(), 10);
  EXPECT_EQ(clothes->BackPackTab->child(1)->get<engine::ui::Text>()->text, "Large Backpack");
  EXPECT_TRUE(clothes->BackPackTab->activeSelf());

  // Taking off one piece must touch that piece alone. The vest's model, cells and panel go, while
  // the backpack's model stays attached to its parent.
  clothes->dequipClothing(ClothingItem::clothingType::vest);
  EXPECT_FALSE(clothes->vestGo);
  EXPECT_TRUE(clothes->backpackGo) << "the backpack model stays on";
  EXPECT_TRUE(clothes->backpackGo->isChildOf(clothes->backpackParent.get()));
  EXPECT_FALSE(clothes->VestTab->activeSelf());
  EXPECT_EQ(clothes->VestTab->child(0)->childCount(), 0);
  EXPECT_EQ(clothes->activeTabs, (std::vector<engine::Ref<engine::Object>>{clothes->BackPackTab}));
}

TEST_F(Clothing, ShirtsAndTrousersDressTheBodyModel) {
  auto first = recordedCopyOf<ClothingItem>("Shirt");
  auto second = recordedCopyOf<ClothingItem>("Shirt");
  // Both shirts are copies of the same item, so the second gets a material of its own. Without it
  // the check could not tell which shirt the body wears.
  second->texture = std::make_shared<engine::Material>();
  first->use(*playerController::instance);
  EXPECT_EQ(clothes->rend->materials.at(1), first->texture);
  second->use(*playerController::instance);
  EXPECT_EQ(clothes->rend->materials.at(1), second->texture);
  // Wearing a second shirt swaps the two: the old one returns to the backpack, its slots no longer
  // count towards the space, and the panel is listed once and not twice.
  EXPECT_EQ(inventory->items, std::vector<std::shared_ptr<Item>>{first}) << "the first one back in the backpack";
  EXPECT_EQ(inventory->space, inventory->defaultSpace + second->slots);
  EXPECT_EQ(clothes->activeTabs.size(), 1u);
  clothes->dequipClothing(ClothingItem::clothingType::shirt);
  EXPECT_FALSE(clothes->rend->materials.at(1));
  EXPECT_TRUE(clothes->activeTabs.empty());
}

// Worn pieces sit at the index of their kind, 2 for the vest and 4 for the backpack, and the
// record's equipment list uses the same positions.
TEST_F(Clothing, WornClothingEnlargesTheBackpackAndComesBackOffIntoIt) {
  auto backpack = recordedCopyOf<ClothingItem>("Large Backpack");
  auto vest = recordedCopyOf<ClothingItem>("Vest");
  backpack->use(*playerController::instance);
  vest->use(*playerController::instance);
  EXPECT_EQ(inventory->space, inventory->defaultSpace + backpack->slots + vest->slots);
  EXPECT_EQ(clothes->WornEquipment[4], backpack);
  EXPECT_EQ((*record->equipment)[4], backpack->data);
  EXPECT_EQ((*record->equipment)[2], vest->data);

  // Two more than the default space, so the last two adds succeed only through the slots of the
  // worn pieces. With the backpack itself taken off into the list, the count becomes defaultSpace
  // + 3.
  for (int i = 0; i < inventory->defaultSpace + 2; ++i) ASSERT_TRUE(inventory->addItem(recordedCopyOf("Nails")));
  clothes->dequipClothing(ClothingItem::clothingType::backpack);
  EXPECT_FALSE(clothes->WornEquipment[4]);
  EXPECT_FALSE((*record->equipment)[4]);
  EXPECT_EQ(inventory->space, inventory->defaultSpace + vest->slots);
  EXPECT_EQ(inventory->items.back(), backpack) << "taken off into the backpack";
  EXPECT_EQ(inventory->items.size(), static_cast<std::size_t>(inventory->defaultSpace + 3));
}

// A piece that is not held goes on as soon as it is used, as in the tests above. A held one waits
// for the animation, and then has to leave the hand, the backpack and the record's item list
// together.
TEST_F(Clothing, ClothingPutOnFromTheHandLeavesTheBackpackAfterTheUseAnimation) {
  auto shirt = recordedCopyOf<ClothingItem>("Shirt");
  ASSERT_TRUE(inventory->addItem(shirt));
  shirt->equip(*playerController::instance);
  ASSERT_EQ(controller->equippedItem, shirt);
  shirt->use(*playerController::instance);
  EXPECT_FALSE(clothes->WornEquipment[1]) << "not before the animation";
  // Turns the animation's seconds into frames at 60 a second. The cast cuts off a fraction, and
  // the two extra frames make up for it: 1.5 seconds gives 90 + 2 = 92.
  frames(static_cast<int>(shirt->useAnimTime * 60) + 2);
  EXPECT_EQ(clothes->WornEquipment[1], shirt);
  EXPECT_FALSE(controller->equippedItem);
  EXPECT_TRUE(inventory->items.empty());
  EXPECT_EQ((*record->equipment)[1], shirt->data);
  EXPECT_TRUE(record->inventoryItems->empty());
}

TEST_F(Clothing, TheUnequipButtonTakesTheClothingOff) {
  auto cap = recordedCopyOf<ClothingItem>("Cap");
  cap->use(*playerController::instance);
  inventorySlot* cell = makeSlot("HatCell", false);
  cell->clothingSlot = true;
  // The cell is not tied to the clothing manager here, so dequipCloth has to work out what to take
  // off from the item it holds. The cap was never in the backpack, so finding it there shows that
  // it came off.
  cell->AddItem(cap);
  cell->dequipCloth();
  EXPECT_FALSE(clothes->WornEquipment[0]);
  EXPECT_EQ(inventory->items.front(), cap);
}
