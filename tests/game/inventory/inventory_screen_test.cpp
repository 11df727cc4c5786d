/*
 * Drives the inventory screen with simulated keys, mouse, finger and pad, then checks what the
 * cells, the backpack, the worn set, the hotbar and the player's record hold. Items are made as
 * recorded copies of catalogue items. Most tests go through the real path: open the screen, click
 * a cell, choose from its menu; others call the items and managers directly to reach a state
 * faster. Input and flags set by hand take effect when a frame runs, so the helpers and tests run
 * frames before checking. The recipe tests find a slot by the title of its result and read colours
 * and texts from its children. The test of bad recipe files works without the shared fixture, on a
 * temporary content folder, and has to put the content root back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/content.h"
#include "engine/core/layers.h"
#include "game/inventory/crafting_recipe.h"
#include "game/inventory/craftable_mark.h"
#include "game/inventory/crafting_slot_script.h"
#include "game/inventory/inventory_navigation.h"
#include "game/inventory/item_description.h"
#include "game/items/build_item.h"
#include "game/items/pickups/item_script.h"
#include "game/player/player_controller.h"
#include "screen_fixture.h"

using testing_support::ScreenWorld;
using Type = ClothingItem::clothingType;
using Labels = std::vector<std::string>;

// Adds nothing to the fixture; googletest names a suite after its fixture class, so this keeps the
// screen's tests apart from the recipe pages' tests.
class InventoryScreen : public ScreenWorld {};

TEST_F(InventoryScreen, BTheButtonAndEscapeOpenAndCloseItFreeingThePointerAndLockingTheLook) {
  auto& in = input();
  // The pointer starts captured, as during play, so the checks can see both its release on opening
  // and its capture on closing.
  in.cursorLock = engine::CursorLockMode::Locked;
  EXPECT_FALSE(screen->isOpen());
  press(engine::Key::B);
  EXPECT_TRUE(screen->isOpen());
  EXPECT_EQ(in.cursorLock, engine::CursorLockMode::None);
  EXPECT_TRUE(in.cursorVisible);
  EXPECT_TRUE(controller->LookLocked);
  press(engine::Key::B);
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(in.cursorLock, engine::CursorLockMode::Locked);
  EXPECT_FALSE(in.cursorVisible);
  EXPECT_FALSE(controller->LookLocked);

  // The on-screen button's request, then Escape and the close button.
  screen->inventoryInteract = true;
  // The flag is only a request. The screen acts on it and clears it while a frame runs, so nothing
  // has changed before this call.
  frames(1);
  EXPECT_TRUE(screen->isOpen());
  EXPECT_FALSE(screen->inventoryInteract) << "the request is used up";
  press(engine::Key::Escape);
  EXPECT_FALSE(screen->isOpen());
  // Pressed with the screen already closed. B would open it at this point; Escape must leave it
  // shut.
  press(engine::Key::Escape);
  EXPECT_FALSE(screen->isOpen()) << "Escape only closes";
  open();
  click(*at("Screen/TabBar/Close"));
  EXPECT_FALSE(screen->isOpen());
}

TEST_F(InventoryScreen, AlwaysOpensOnTheBackpackTabAndTheTabsSwitchPages) {
  open();
  click(*at("Screen/TabBar/CraftingTab"));
  EXPECT_EQ(tabs->Mode, InventoryTabScript::InventoryTabMode::crafting);
  EXPECT_TRUE(tabs->craftingTab->enabled());
  EXPECT_FALSE(tabs->inventoryTab->enabled());
  EXPECT_EQ(tabs->craftingImg->color, tabs->activeColor);
  EXPECT_EQ(tabs->inventoryImg->color, tabs->inactiveColor);
  click(*at("Screen/TabBar/BuildingTab"));
  EXPECT_TRUE(tabs->buildingTab->enabled());
  EXPECT_FALSE(tabs->craftingTab->enabled());
  // Closing and reopening while the building page shows must bring back the backpack page, not the
  // page last used.
  press(engine::Key::B);
  press(engine::Key::B);
  EXPECT_EQ(tabs->Mode, InventoryTabScript::InventoryTabMode::inventory);
  EXPECT_TRUE(tabs->inventoryTab->enabled());
  EXPECT_FALSE(tabs->buildingTab->enabled());
}

TEST_F(InventoryScreen, TheGridHasACellPerPlaceAndASectionPerWornPieceThatAddsPlaces) {
  // Read from the scene instead of written as a number, so the expected offsets follow a change in
  // the base section's height.
  float base = at("Screen/BackpackPage/Sections/Content/BackpackSection")->get<engine::ui::RectTransform>()->sizeDelta.y;
  // The offset is the grid's height less the heights of the sections in it. With only the backpack
  // on it becomes gridHeight - (base + 625), and with the vest as well gridHeight - (base + 870).
  EXPECT_FLOAT_EQ(gridOffset(), InventoryUI::gridHeight - base);
  EXPECT_EQ(screen->allSlots.size(), 12u);
  // Listed in the order the pieces go on, because that order decides where their sections and
  // cells end up. The cap adds no places and so gets no section.
  struct Case {
    const char* title;
    int places;
    float sectionHeight;  // 0: no section
  } worn[] = {{"Large Backpack", 12, 625}, {"Vest", 4, 245}, {"Shirt", 4, 245}, {"Trousers", 4, 245}, {"Cap", 0, 0}};
  float sections = base;
  int space = 12;
  for (const Case& c : worn) {
    SCOPED_TRACE(c.title);
    // Calling use directly wears the piece at once, without the hand and the put-on time. The
    // space then runs 24, 28, 32, 36 and stays at 36 for the cap.
    recordedCopyOf<ClothingItem>(c.title)->use(*playerController::instance);
    space += c.places;
    sections += c.sectionHeight;
    EXPECT_EQ(inventory->space, space);
    EXPECT_EQ(screen->allSlots.size(), static_cast<std::size_t>(space));
    EXPECT_FLOAT_EQ(gridOffset(), InventoryUI::gridHeight - sections);
  }
  // The sections' cells follow the base cells in the order the pieces went on.
  EXPECT_TRUE(backpackCell(12)->object().isChildOf(clothes->BackPackTab.get()));
  // Cells are numbered straight through the sections: 0 to 11 are the base, 12 to 23 the backpack,
  // 24 to 27 the vest, 28 to 31 the shirt and 32 to 35 the trousers.
  EXPECT_TRUE(backpackCell(24)->object().isChildOf(clothes->VestTab.get()));
  EXPECT_TRUE(backpackCell(28)->object().isChildOf(clothes->TopTab.get()));
  EXPECT_EQ(clothes->BackPackTab->child(1)->get<engine::ui::Text>()->text, "Large Backpack");

  // The backpack's twelve cells go with it, so the later sections move up: cell 12 is now the
  // vest's first cell, which was cell 24 before.
  clothes->dequipClothing(Type::backpack);
  EXPECT_FLOAT_EQ(gridOffset(), InventoryUI::gridHeight - (sections - 625));
  EXPECT_TRUE(backpackCell(12)->object().isChildOf(clothes->VestTab.get()));
}

TEST_F(InventoryScreen, CellsShowIconTitleAndRoundsAndTheChosenItemIsDescribed) {
  auto magazine = recordedCopyOf<MagazineItem>("Rifle Magazine");
  // Set before the magazine goes into the backpack, so the cell has this number to show when it is
  // filled.
  magazine->currentAmmo = 21;
  auto rifle = recordedCopyOf<FirearmItem>("Rifle");
  ASSERT_TRUE(inventory->addItem(magazine));
  ASSERT_TRUE(inventory->addItem(rifle));
  ASSERT_TRUE(inventory->addItem(recordedCopyOf("Bandage")));
  inventorySlot* cell = backpackCell(0);
  EXPECT_EQ(cell->icon->sprite, magazine->icon);
  EXPECT_EQ(cell->Title->text, "Rifle Magazine");
  EXPECT_EQ(cell->Count->text, "21");
  EXPECT_TRUE(cell->Count->enabled());
  // A gun's cell shows the rounds in its loaded magazine, so the copy must come with one. The
  // assertion also stops the test before the next line reads through a null magazine.
  ASSERT_TRUE(rifle->currentMag);
  EXPECT_EQ(backpackCell(1)->Count->text, std::to_string(rifle->currentMag->currentAmmo));
  // A bandage holds no rounds, so its count is switched off instead of showing 0.
  EXPECT_FALSE(backpackCell(2)->Count->enabled());
  EXPECT_FALSE(backpackCell(3)->Title->enabled()) << "an empty cell shows no title";

  open();
  // One click both describes the item and opens its menu, which is why DROP can be chosen below
  // without a second click.
  click(backpackCell(2));
  EXPECT_EQ(screen->descriptionTitle->text, "Bandage");
  EXPECT_NE(screen->descriptionText->text.find("Heals"), std::string::npos) << screen->descriptionText->text;
  EXPECT_TRUE(screen->descriptionIcon->enabled());
  choose("DROP");
  EXPECT_EQ(screen->descriptionTitle->text, "") << "a dropped item is no longer described";
  EXPECT_FALSE(screen->descriptionIcon->enabled());
}

TEST_F(InventoryScreen, EachKindOfItemIsDescribedByWhatItDoes) {
  // The text only has to contain the fragment. An ending such as "Loaded: " leaves what follows
  // open, so a different magazine does not break the case.
  struct Case {
    const char* title;
    const char* says;
  } cases[] = {
      {"Soda", "Eases hunger and thirst by 15 each."},
      {"Medkit", "Heals 60 health and fights infection as much."},
      {"Vest", "Worn as your vest. Adds 4 backpack places while worn."},
      {"Garage Door", "Builds a garage door with"},
      {"Fire Axe", "Melee weapon: 35 damage a swing. Chops trees"},
      {"Pistol", "Firearm: 30 damage a hit, semi fire. Loaded: "},
      {"Iron Sights", "Fits the sight slot of a gun."},
      {"Cloth", "Material for crafting and building."},
  };
  for (const Case& c : cases) {
    std::string text = describeItem(*recordedCopyOf(c.title));
    EXPECT_NE(text.find(c.says), std::string::npos) << c.title << ": " << text;
  }
}

TEST_F(InventoryScreen, EachKindOfCellOpensItsOwnMenuAndOneMenuAtATime) {
  // Pickup puts the rifle into the first hotbar slot, while the addItem calls fill backpack cells
  // 0, 1 and 2 in turn. The clicks below rely on both.
  ASSERT_TRUE(hands->Pickup(recordedCopyOf("Rifle")));
  ASSERT_TRUE(inventory->addItem(recordedCopyOf("Fire Axe")));
  ASSERT_TRUE(inventory->addItem(recordedCopyOf("Bandage")));
  ASSERT_TRUE(inventory->addItem(recordedCopyOf("Wood Planks")));
  recordedCopyOf<ClothingItem>("Shirt")->use(*playerController::instance);
  open();
  click(hands->Slot1.get());
  EXPECT_EQ(menuLabels(), (Labels{"EQUIP", "MOVE"}));
  // Held as a Ref, which tests false once its object is destroyed; a raw pointer could not show
  // that the menu is gone.
  engine::Ref<engine::Object> first = screen->actionsMenuObject;
  click(clothingCell(Type::shirt));
  EXPECT_EQ(menuLabels(), (Labels{"CLOSE", "UNEQUIP"}));
  // Lets the removal of the old menu take effect before the reference is tested.
  frames(1);
  EXPECT_FALSE(first) << "the first menu went when the second opened";
  click(backpackCell(0));
  // The item shapes the menu of a backpack cell: the axe can be held and put in the hotbar, the
  // bandage can only be held, and the planks offer neither.
  EXPECT_EQ(menuLabels(), (Labels{"EQUIP", "MOVE TO HOTBAR", "DROP", "CLOSE"}));
  click(backpackCell(1));
  EXPECT_EQ(menuLabels(), (Labels{"EQUIP", "DROP", "CLOSE"}));
  click(backpackCell(2));
  EXPECT_EQ(menuLabels(), (Labels{"DROP", "CLOSE"}));
  choose("CLOSE");
  EXPECT_FALSE(screen->actionsMenuObject);
  click(backpackCell(5));
  EXPECT_FALSE(screen->actionsMenuObject) << "an empty cell has nothing to offer";
}

TEST_F(InventoryScreen, ItemsMoveBetweenBackpackHotbarAndBody) {
  auto axe = recordedCopyOf("Fire Axe");
  auto vest = recordedCopyOf<ClothingItem>("Vest");
  ASSERT_TRUE(inventory->addItem(axe));
  ASSERT_TRUE(inventory->addItem(vest));
  open();
  click(backpackCell(0));
  choose("MOVE TO HOTBAR");
  // The hotbar cell and the saved record have to change together, since the record is what a save
  // holds.
  EXPECT_EQ(hands->Slot1->item, axe);
  EXPECT_EQ((*record->hotbarItems)[0], axe->data);
  EXPECT_EQ(inventory->items, std::vector<std::shared_ptr<Item>>{vest});
  EXPECT_EQ(backpackCell(0)->item, vest) << "the cells follow the backpack";

  click(hands->Slot1.get());
  choose("MOVE");
  EXPECT_FALSE(hands->Slot1->item);
  EXPECT_FALSE((*record->hotbarItems)[0]);
  // The axe comes back at the end, behind the vest. That leaves the vest in cell 0 for the next
  // click.
  EXPECT_EQ(inventory->items.back(), axe);

  // On from the backpack: into the hand, then used, and after the animation it is worn.
  click(backpackCell(0));
  EXPECT_EQ(menuLabels(), (Labels{"EQUIP", "DROP", "CLOSE"}));
  choose("EQUIP");
  EXPECT_EQ(controller->equippedItem, vest);
  // Fire stays held while the screen is open, then through its closing, so the same press that was
  // ignored starts the put-on once play resumes.
  controller->isFiring1 = true;
  frames(1);
  EXPECT_FALSE(clothes->WornEquipment[2]) << "nothing is used while the screen is open";
  press(engine::Key::B);
  frames(1);
  controller->isFiring1 = false;
  // The animation time in seconds at 60 frames a second, with two frames to spare: a time of 1.5
  // would give 92 frames.
  frames(static_cast<int>(vest->useAnimTime * 60) + 2);
  EXPECT_EQ(clothes->WornEquipment[2], vest);
  EXPECT_EQ(clothingCell(Type::vest)->item, vest);
  // The vest leaves the backpack when it goes onto the body, so it is not in both places and the
  // axe is left alone there.
  EXPECT_EQ(inventory->items, std::vector<std::shared_ptr<Item>>{axe});

  open();
  click(clothingCell(Type::vest));
  choose("UNEQUIP");
  EXPECT_FALSE(clothes->WornEquipment[2]);
  EXPECT_FALSE(clothingCell(Type::vest)->item);
  EXPECT_EQ(inventory->items.back(), vest);
}

TEST_F(InventoryScreen, EachSlotIsWornAndTakenOffWithItsRecordAndCapacity) {
  open();
  for (const char* title : {"Cap", "Shirt", "Vest", "Trousers", "Large Backpack"}) {
    SCOPED_TRACE(title);
    auto piece = recordedCopyOf<ClothingItem>(title);
    // The type's value is also the index into WornEquipment and the record's equipment: the shirt
    // is 1, the vest 2 and the backpack 4.
    auto slot = static_cast<std::size_t>(piece->type);
    piece->use(*playerController::instance);
    EXPECT_EQ(clothes->WornEquipment[slot], piece);
    EXPECT_EQ((*record->equipment)[slot], piece->data);
    // Holds for each piece on its own because the piece of the pass before has been taken off,
    // which brings the space back to 12.
    EXPECT_EQ(inventory->space, 12 + piece->slots);
    EXPECT_EQ(clothingCell(piece->type)->item, piece);

    click(clothingCell(piece->type));
    choose("UNEQUIP");
    EXPECT_FALSE(clothes->WornEquipment[slot]);
    EXPECT_FALSE((*record->equipment)[slot]);
    EXPECT_EQ(inventory->space, 12);
    EXPECT_EQ(inventory->items.back(), piece);
    EXPECT_EQ(record->inventoryItems->back(), piece->data);
    // The piece taken off went into the backpack; clearing it out keeps the pieces from piling up
    // from one pass to the next.
    inventory->clearItem(piece);
  }
}

TEST_F(InventoryScreen, APieceTakenOffWithTheBackpackFullIsPutDownAtTheFeetAndSaidOnScreen) {
  // Away from the origin, so a pickup put down at the feet can be told from one left at a default
  // position.
  player->setPosition({3, 0, 7});
  auto bag = recordedCopyOf<ClothingItem>("Large Backpack");
  bag->use(*playerController::instance);
  // Filled after the bag is put on, so the places the bag adds are taken too and none is left for
  // the bag itself.
  fillBackpack();
  // Keeps the record the bag had while worn, because dropping it gives the item another one and
  // the two are compared below.
  auto worn = bag->data;
  open();
  click(clothingCell(Type::backpack));
  choose("UNEQUIP");
  EXPECT_FALSE(clothes->WornEquipment[4]);
  EXPECT_FALSE((*record->equipment)[4]);
  EXPECT_EQ(std::count(inventory->items.begin(), inventory->items.end(), bag), 0);
  auto pickups = runtime->findAll<ItemScript>();
  // Exactly one pickup: the bag alone goes to the ground, although its places were full.
  ASSERT_EQ(pickups.size(), 1u);
  EXPECT_EQ(pickups[0]->item, bag);
  Vec3 at = pickups[0]->object().position();
  EXPECT_NEAR(at.x, 3, 1e-4);
  EXPECT_NEAR(at.z, 7, 1e-4);
  EXPECT_NE(bag->data, worn) << "a fresh record, as every pickup put into the world gets";
  EXPECT_TRUE(screen->notice->enabled());
  EXPECT_EQ(screen->notice->text, "No room in the backpack: Large Backpack dropped at your feet");
  // Runs just past the time the notice is shown, counted at 60 frames a second with two to spare.
  frames(static_cast<int>(InventoryUI::noticeSeconds * 60) + 2);
  EXPECT_FALSE(screen->notice->enabled());
}

TEST_F(InventoryScreen, APieceTakenOffWithRoomGoesBackIntoTheBackpack) {
  auto bag = recordedCopyOf<ClothingItem>("Large Backpack");
  bag->use(*playerController::instance);
  // Twenty items fit only because the worn bag brings the space from 12 to 24.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(inventory->addItem(recordedCopyOf("Nails")));
  clothes->dequipClothing(Type::backpack);
  // The order inside dequipClothing matters: the bag goes in as item 21 while there are still 24
  // places, and the space drops to 12 afterwards. Lowering the space first would leave no room and
  // put the bag on the ground.
  EXPECT_EQ(inventory->items.back(), bag) << "taken while the bag's places still counted";
  EXPECT_EQ(inventory->items.size(), 21u);
  // The backpack may hold more items than it has places after this: 21 in 12, with nothing
  // dropped.
  EXPECT_EQ(inventory->space, 12);
  EXPECT_TRUE(runtime->findAll<ItemScript>().empty());
}

TEST_F(InventoryScreen, AHatHidesTheHairAndResetLeavesOnlyTheVest) {
  engine::Object* hair = runtime->createTemplate("Hair");
  // The child is there so the layer check below covers the parts under the hair object and not
  // just its root.
  runtime->createTemplate("Strands", hair);
  clothes->hair = std::make_shared<HairObject>();
  // The hair has to be set before activateHair is called, which then has to leave a live hairGo
  // for the checks.
  clothes->hair->hairObject = hair;
  clothes->activateHair();
  ASSERT_TRUE(clothes->hairGo);
  EXPECT_TRUE(clothes->hairGo->activeSelf());
  EXPECT_EQ(clothes->hairGo->child(0)->layer(), engine::Layers::nameToLayer("PlayerWear"));
  for (const char* title : {"Cap", "Shirt", "Vest", "Trousers", "Small Backpack"}) recordedCopyOf<ClothingItem>(title)->use(*playerController::instance);
  // The cap went on first and the other pieces after it, so the hair must also stay hidden while
  // those are put on.
  EXPECT_FALSE(clothes->hairGo->activeSelf());
  clothes->resetClothing();
  EXPECT_TRUE(clothes->hairGo->activeSelf());
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(clothes->WornEquipment[i] != nullptr, i == 2) << i;
  // The vest stays on and gives 12 + 4 places. The other four of the five pieces go back into the
  // backpack.
  EXPECT_EQ(inventory->space, 12 + 4);
  EXPECT_EQ(inventory->items.size(), 4u);
}

TEST_F(InventoryScreen, AFingerWorksTheScreenAsTheMouseDoes) {
  auto soda = recordedCopyOf("Soda");
  ASSERT_TRUE(inventory->addItem(soda));
  open();
  // Layout runs first so the position is current even when a menu has just opened or a page has
  // changed. Touch and release get a frame each so both are seen, and both carry the same finger
  // number because that is what pairs them.
  auto tap = [&](engine::Object& target) {
    runtime->service<engine::ui::UiSystem>().layout();
    Vec2 p = target.get<engine::ui::RectTransform>()->screenPosition();
    input().touchBegan(7, p);
    frames(1);
    input().touchEnded(7);
    frames(1);
  };
  tap(backpackCell(0)->object());
  EXPECT_EQ(menuLabels(), (Labels{"EQUIP", "DROP", "CLOSE"}));
  tap(*screen->actionsMenuObject->child(0));  // EQUIP
  EXPECT_EQ(controller->equippedItem, soda);
  tap(*at("Screen/TabBar/CraftingTab"));
  EXPECT_EQ(tabs->Mode, InventoryTabScript::InventoryTabMode::crafting);
  tap(*at("Screen/TabBar/Close"));
  EXPECT_FALSE(screen->isOpen());
}

TEST_F(InventoryScreen, TheArrowKeysAndReturnWorkTheScreenWithoutAPointer) {
  auto bandage = recordedCopyOf("Bandage");
  ASSERT_TRUE(inventory->addItem(bandage));
  ASSERT_TRUE(inventory->addItem(recordedCopyOf("Soda")));
  auto* nav = screenRoot->get<InventoryNavigation>();
  open();
  // With nothing selected yet, the first arrow press only places the selection; the second one
  // moves it.
  press(engine::Key::DownArrow);
  EXPECT_EQ(nav->selected.get(), button("Screen/TabBar/BackpackTab")) << "starts at the top left";
  press(engine::Key::DownArrow);
  EXPECT_EQ(nav->selected.get(), backpackCell(0)->thisBtn.get());
  // Selecting a cell describes its item, with no press of Return needed.
  EXPECT_EQ(screen->descriptionTitle->text, "Bandage");
  press(engine::Key::RightArrow);
  EXPECT_EQ(nav->selected.get(), backpackCell(1)->thisBtn.get());
  press(engine::Key::LeftArrow);
  press(engine::Key::Return);
  EXPECT_EQ(menuLabels(), (Labels{"EQUIP", "DROP", "CLOSE"}));
  // While a menu is open the selection sits inside it, so the next Return picks the menu's first
  // entry, EQUIP, and not the cell underneath.
  EXPECT_TRUE(nav->selected->object().isChildOf(screen->actionsMenuObject.get())) << "the menu takes the selection";
  EXPECT_TRUE(nav->frame->activeSelf());
  press(engine::Key::Return);
  EXPECT_EQ(controller->equippedItem, bandage);
  EXPECT_FALSE(screen->actionsMenuObject);
  // The selection must not be lost with the menu's buttons when the menu closes; it returns to the
  // cell that opened it.
  EXPECT_EQ(nav->selected.get(), backpackCell(0)->thisBtn.get()) << "back on the cell";
  press(engine::Key::B);
  EXPECT_FALSE(nav->frame->activeSelf());
}

TEST_F(InventoryScreen, ThePadsDpadAndSouthButtonWorkItAndEastClosesIt) {
  using engine::GamepadButton;
  // Press and release fall in separate frames, so each button change is seen on its own.
  auto pad = [&](GamepadButton b) {
    input().gamepadButtonChanged(b, true);
    frames(1);
    input().gamepadButtonChanged(b, false);
    frames(1);
  };
  // The pad is announced as connected before any of its buttons are used.
  input().gamepadConnectedChanged(true);
  auto rifle = recordedCopyOf("Rifle");
  ASSERT_TRUE(inventory->addItem(rifle));
  auto* nav = screenRoot->get<InventoryNavigation>();
  screen->inventoryInteract = true;  // the pad's back button asks through the same request
  frames(1);
  pad(GamepadButton::DpadDown);
  pad(GamepadButton::DpadDown);
  EXPECT_EQ(nav->selected.get(), backpackCell(0)->thisBtn.get());
  pad(GamepadButton::South);
  EXPECT_EQ(menuLabels(), (Labels{"EQUIP", "MOVE TO HOTBAR", "DROP", "CLOSE"}));
  // The menu opens with EQUIP selected, so one step down lands on MOVE TO HOTBAR.
  pad(GamepadButton::DpadDown);
  pad(GamepadButton::South);
  EXPECT_EQ(hands->Slot1->item, rifle);
  pad(GamepadButton::East);
  EXPECT_FALSE(screen->isOpen());
}

// The recipe pages: slots per recipe, counts green or red, crafting by pressing a slot.
class RecipePages : public ScreenWorld {
 protected:
  // Finds a slot by the title of what its recipe makes, skipping children that carry no slot
  // script. When nothing matches it records a failure and returns null; ADD_FAILURE does not end
  // the test by itself.
  craftingSlotScript* slotFor(engine::Object& grid, const std::string& result) {
    for (engine::Object* child : grid.children())
      if (auto* slot = child->get<craftingSlotScript>(); slot && slot->recipe->resultItem->title == result) return slot;
    ADD_FAILURE() << "no recipe for " << result;
    return nullptr;
  }
  // Reads by position: the slot's first child holds one entry per ingredient, and in an entry
  // child 0 is the icon and child 1 the count. Changing the slot's layout means changing these
  // indices.
  Color countColour(craftingSlotScript& slot, int ingredient = 0) {
    return slot.object().child(0)->child(ingredient)->child(1)->get<engine::ui::Text>()->color;
  }
  // Each item is a copy of its own and takes its own place, so n must fit in the space left. A
  // failed ASSERT returns from this helper only, which is also why it has to be void.
  void add(const std::string& title, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(inventory->addItem(recordedCopyOf(title)));
  }
};

TEST_F(RecipePages, EachRecipeHasASlotWithItsIngredientsAndResult) {
  auto& items = *crafting->craftingGrid;
  auto& structures = *crafting->buildingGrid;
  EXPECT_GE(items.childCount(), 10);
  EXPECT_EQ(structures.childCount(), 8);
  // The list is 200 high per slot, so ten recipes make it 2000. It has to grow with the recipes
  // for the last ones to be reached by scrolling.
  EXPECT_FLOAT_EQ(items.get<engine::ui::RectTransform>()->sizeDelta.y, 200.0f * items.childCount());
  for (const char* build : {"Foundation", "Wall", "Doorway", "Roof", "Door", "Garage Door", "Storage Box", "Bed"})
    EXPECT_TRUE(slotFor(structures, build)) << build;
  craftingSlotScript* bandage = slotFor(items, "Bandage");
  ASSERT_TRUE(bandage);
  engine::Object& entry = *bandage->object().child(0)->child(0);
  EXPECT_EQ(entry.child(0)->get<engine::ui::Image>()->sprite, catalogueItem("Cloth")->icon);
  EXPECT_EQ(entry.child(1)->get<engine::ui::Text>()->text, "2");
  EXPECT_EQ(bandage->object().child(2)->get<engine::ui::Image>()->sprite, catalogueItem("Bandage")->icon);
  // The recipe takes two cloths and the backpack is empty, so the count starts out red.
  EXPECT_EQ(countColour(*bandage), Color::red());
}

TEST_F(RecipePages, PressingASlotCraftsWhenEverythingIsThereAndRefusesOtherwise) {
  // Three cloths for a recipe that takes two, with a soda between them, make the order of removal
  // visible. From Cloth, Soda, Cloth, Cloth the first two cloths go and the result is added,
  // leaving Soda, Cloth, Bandage.
  add("Cloth", 1);
  add("Soda", 1);
  add("Cloth", 2);
  auto firstCloth = inventory->items[0];
  open();
  click(*at("Screen/TabBar/CraftingTab"));
  craftingSlotScript* bandage = slotFor(*crafting->craftingGrid, "Bandage");
  craftingSlotScript* hammer = slotFor(*crafting->craftingGrid, "Hammer");
  EXPECT_EQ(countColour(*bandage), Color::green());
  click(bandage->object());
  ASSERT_EQ(inventory->items.size(), 3u);
  EXPECT_EQ(inventory->items[0]->title, "Soda");
  EXPECT_EQ(inventory->items[1]->title, "Cloth") << "the earliest two were used";
  EXPECT_NE(inventory->items[1], firstCloth);
  EXPECT_EQ(inventory->items[2]->title, "Bandage");
  ASSERT_TRUE(inventory->items[2]->data);
  // A crafted item needs a record of its own, and the save's list must end with that same record,
  // just as the backpack ends with the item.
  EXPECT_EQ(record->inventoryItems->back(), inventory->items[2]->data);
  // One cloth is left where two are needed, so the craft itself has to refresh the colours; no tab
  // was switched.
  EXPECT_EQ(countColour(*bandage), Color::red()) << "recoloured after the craft";

  testing_support::LogCapture log;
  // A copy of the list, so the comparison after the click shows that a refused craft took nothing,
  // not even part of the ingredients.
  auto before = inventory->items;
  click(hammer->object());
  EXPECT_TRUE(log.contains("cant craft"));
  EXPECT_EQ(inventory->items, before);
}

TEST_F(RecipePages, ColoursFollowTheBackpackOnATabSwitchNotBefore) {
  open();
  click(*at("Screen/TabBar/BuildingTab"));
  craftingSlotScript* wall = slotFor(*crafting->buildingGrid, "Wall");
  EXPECT_EQ(countColour(*wall, 0), Color::red());
  add("Wood Planks", 3);
  add("Nails", 2);
  EXPECT_EQ(countColour(*wall, 0), Color::red()) << "not while the page stays";
  // Going to the backpack tab and back is needed because the colours are worked out on switching
  // to a recipe page.
  click(*at("Screen/TabBar/BackpackTab"));
  EXPECT_EQ(countColour(*wall, 0), Color::red()) << "the backpack tab does not recolour";
  click(*at("Screen/TabBar/BuildingTab"));
  EXPECT_EQ(countColour(*wall, 0), Color::green());
  // Said in words too, not by colour alone.
  EXPECT_EQ(wall->get<craftableMark>()->label->text, craftableMark::ready);
  // The bed cannot be made from what is carried, so its label shows the other wording at the same
  // moment.
  EXPECT_EQ(slotFor(*crafting->buildingGrid, "Bed")->get<craftableMark>()->label->text, craftableMark::missing);
  EXPECT_EQ(countColour(*wall, 1), Color::green());
  // The last structure is below the fold: the wheel brings it up.
  input().mouseMovedTo({640, 360});
  input().mouseScrolled(-40);
  frames(1);
  click(wall->object());
  // The three planks and two nails are used up, so the wall is the only item left.
  EXPECT_EQ(inventory->items.size(), 1u);
  EXPECT_EQ(inventory->items[0]->title, "Wall");
  EXPECT_TRUE(std::dynamic_pointer_cast<BuildItem>(inventory->items[0]));
}

TEST_F(RecipePages, IngredientsInTheHotbarOrOnTheBodyDoNotCountAndTitlesAreEnough) {
  auto recipe = slotFor(*crafting->craftingGrid, "Small Backpack")->recipe;
  // Everything the recipe needs except one cloth: it takes four and the backpack holds three.
  add("Rope", 2);
  add("Cloth", 3);
  hands->addToSlot(recordedCopyOf("Cloth"), 1);
  auto wornCloth = recordedCopyOf<ClothingItem>("Shirt");
  // Renamed so that it would match the ingredient by title if worn pieces were counted. Without
  // the new title the check would pass for the wrong reason.
  wornCloth->title = "Cloth";
  wornCloth->use(*playerController::instance);
  ASSERT_EQ(clothes->WornEquipment[1], wornCloth);
  EXPECT_FALSE(recipe->canCraft()) << "a fourth cloth in the hotbar or on the body does not count";
  // Any item titled "Cloth" stands in for the catalogue's.
  auto lookalike = recordedCopyOf("Bandage");
  // A bandage under another title is accepted, which shows that ingredients are matched by title
  // and not by the catalogue item they were copied from.
  lookalike->title = "Cloth";
  ASSERT_TRUE(inventory->addItem(lookalike));
  EXPECT_TRUE(recipe->canCraft());
  // A full backpack still crafts: the ingredients leave before the result comes.
  fillBackpack();
  // Four cloths and the rope leave before the backpack is added, and that is what frees a place
  // for it. Adding the result first would find no room.
  recipe->click();
  EXPECT_EQ(inventory->items.back()->title, "Small Backpack");
}

// Recipes the game cannot use are named in the log with what is wrong, and left out; the rest load.
TEST(RecipeFiles, AnUnknownItemOrAMissingCountIsLoggedAndTheRecipeLeftOut) {
  // This test has no fixture, so it registers the types itself; the "type" names in the files
  // below are resolved through them.
  registerItemTypes();
  registerInventoryTypes();
  testing_support::TempDir content;
  // The content root is shared by the whole process, so it is kept here and set back at the end
  // for the tests that follow.
  std::string previousRoot = engine::Content::root();
  engine::Content::setRoot(content.path);
  std::filesystem::create_directories(content.path + "/Items");
  std::filesystem::create_directories(content.path + "/CraftingRecipes/Items");
  // The only item in this folder, so any other item path in a recipe is unknown. The temporary
  // stream closes at the end of the statement, which puts the text on disk before loading starts.
  std::ofstream(content.path + "/Items/Cloth.json") << R"({"type": "Item", "title": "Cloth"})";
  auto recipe = [&](const std::string& name, const std::string& text) {
    std::ofstream(content.path + "/CraftingRecipes/Items/" + name + ".json") << text;
  };
  recipe("A_Good", R"({"type": "CraftingRecipe", "requiredItems": ["Items/Cloth"], "reqItemsAmount": [2], "resultItem": "Items/Cloth"})");
  // Each recipe from this one on is wrong in one way: an item that does not exist, fewer counts
  // than ingredients, a count of zero, and no result.
  recipe("B_Unknown", R"({"type": "CraftingRecipe", "requiredItems": ["Items/Clth"], "reqItemsAmount": [2], "resultItem": "Items/Cloth"})");
  recipe("C_Counts", R"({"type": "CraftingRecipe", "requiredItems": ["Items/Cloth"], "reqItemsAmount": [], "resultItem": "Items/Cloth"})");
  recipe("D_Zero", R"({"type": "CraftingRecipe", "requiredItems": ["Items/Cloth"], "reqItemsAmount": [0], "resultItem": "Items/Cloth"})");
  recipe("E_NoResult", R"({"type": "CraftingRecipe", "requiredItems": [], "reqItemsAmount": []})");
  {
    // The runtime lives only inside this block, so it is gone before the content root changes
    // back.
    engine::Runtime fresh;
    testing_support::LogCapture log;
    auto loaded = craftingUI::loadRecipes("CraftingRecipes/Items");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->assetPath, "CraftingRecipes/Items/A_Good");
    // The recipe's path and the reason must stand in the same line, so a reason logged for another
    // recipe does not count. A miss is recorded as a failure here, so the calls need not check the
    // result.
    auto logged = [&](const std::string& recipeName, const std::string& what) {
      for (const auto& [kind, line] : log.lines)
        if (line.find("CraftingRecipes/Items/" + recipeName) != std::string::npos && line.find(what) != std::string::npos)
          return true;
      ADD_FAILURE() << recipeName << " not logged with " << what;
      return false;
    };
    logged("B_Unknown", "Items/Clth.json");
    logged("C_Counts", "0 counts for 1 ingredients");
    logged("D_Zero", "reqItemsAmount[0]': 0: a count must be 1 or more");
    logged("E_NoResult", "a recipe must yield an item");
  }
  engine::Content::setRoot(previousRoot);
}

// Every recipe the game ships loads, and every ingredient and result can be seen and put into the world.
TEST_F(RecipePages, TheShippedRecipesAllLoad) {
  // Starts before the loading, because the last check wants no line logged during it.
  testing_support::LogCapture log;
  for (const char* folder : {craftingUI::structuresFolder, craftingUI::itemsFolder}) {
    auto recipes = craftingUI::loadRecipes(folder);
    // loadRecipes leaves out what it cannot use, so as many recipes as there are files means that
    // none was dropped.
    EXPECT_EQ(recipes.size(), engine::AssetCatalogue::assetPathsIn(folder).size()) << folder;
    for (const auto& recipe : recipes) {
      SCOPED_TRACE(recipe->assetPath);
      bool structure = std::string(folder) == craftingUI::structuresFolder;
      // Works both ways: recipes in the structures folder must yield a build item, and those in
      // the items folder must not.
      EXPECT_EQ(std::dynamic_pointer_cast<BuildItem>(recipe->resultItem) != nullptr, structure);
      for (const auto& ingredient : recipe->requiredItems) {
        EXPECT_TRUE(ingredient->icon && ingredient->icon->texture());
        // The object by which an ingredient is put into the world; the icon check above covers how
        // it is shown in a cell.
        EXPECT_TRUE(ingredient->go);
      }
    }
  }
  EXPECT_TRUE(log.lines.empty());
}
