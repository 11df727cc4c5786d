/*
 * Tests the creative interface: when its panels show, how tall a menu becomes, what the slots hand
 * out and how an open panel affects the pointer. Managers are added to inactive objects, given
 * their references and only then activated, because activation is what makes them read those
 * fields and fill their lists. Pressing a slot or panel button is done by calling its handler
 * directly.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/console/creative/console_item_slot.h"
#include "game/console/creative/console_menu_panel.h"
#include "game/console/creative/creative_console_manager.h"
#include "game/console/creative/creative_mode_handler.h"
#include "game/console/creative/menus_manager.h"
#include "game/items/firearm_item.h"
#include "game/items/magazine_item.h"
#include "game/items/pickups/item_script.h"
#include "game/vehicles/vehicle_slot.h"
#include "vehicle_world.h"

// The creative panels and menus on the real UI model and catalogue.

namespace {

using namespace testing_support;

class Creative : public VehicleWorld {
 protected:
  // Builds a new interface under its own canvas on each call. The creative flag goes into the save
  // first, since the handler acts on it when activated and the tests look without running a frame.
  engine::Object& tabs(bool creative) {
    SaveData::current()->creativeMode = creative;
    engine::Object* ui = runtime->create("UI");
    ui->add<engine::ui::Canvas>();
    engine::Object* row = runtime->create("Tabs", ui);
    engine::Object* menus = runtime->create("Menus", ui);
    engine::Object* handlerObject = runtime->create("Creative", ui);
    handlerObject->setActive(false);
    auto* handler = handlerObject->add<creativeModeHandler>();
    handler->consoleTabs = row;
    handler->consoleMenusTabs = menus;
    handlerObject->setActive(true);
    return *ui;
  }
};

TEST_F(Creative, ThePanelsShowOnlyInACreativeWorld) {
  engine::Object& plain = tabs(false);
  EXPECT_FALSE(plain.find("Tabs")->activeSelf());
  EXPECT_FALSE(plain.find("Menus")->activeSelf());
  engine::Object& creative = tabs(true);
  EXPECT_TRUE(creative.find("Tabs")->activeSelf());
  EXPECT_TRUE(creative.find("Menus")->activeSelf());
}

TEST_F(Creative, MenuHeightCountsFullRowsOnly) {
  struct Case { float width; int entries; float height; };
  // The heights fit 260 plus 160 for each full row. Five entries at width 300 fill two rows and
  // give 580, with the odd one not counted; one entry at 260 fills none and gives 260. Width 0
  // with two entries still gives 580, so a row holds at least one entry however narrow the menu
  // is.
  for (Case c : {Case{300, 5, 580}, Case{100, 3, 740}, Case{260, 1, 260}, Case{0, 2, 580}})
    EXPECT_EQ(MenusManager::menuHeight(c.width, c.entries), c.height) << c.width << " " << c.entries;
}

TEST_F(Creative, TheMenusListVisibleItemsAndEveryVehicleAndGiveWhatTheyList) {
  playerController& p = makePlayer({0, 0, 0});
  frames(1);
  engine::Object& itemSlot = *runtime->createTemplate("ItemSlot");
  itemSlot.add<consoleItemSlot>();
  engine::Object& vehicleSlot = *runtime->createTemplate("VehicleSlot");
  vehicleSlot.add<VehicleSlot>();
  engine::Object* menus = runtime->create("Menus");
  menus->setActive(false);
  auto* m = menus->add<MenusManager>();
  m->pref_itemSlot = &itemSlot;
  m->pref_vehicleSlot = &vehicleSlot;
  m->itemsParent = runtime->create("Items", menus)->add<engine::ui::RectTransform>();
  m->vehiclesParent = runtime->create("Vehicles", menus)->add<engine::ui::RectTransform>();
  menus->setActive(true);
  // The list is already filled although no frame has run since activation. An empty one would let
  // the loop below pass without checking anything.
  ASSERT_FALSE(m->allItems.empty());
  for (const auto& item : m->allItems) EXPECT_FALSE(item->hidden) << item->title;
  auto slots = m->itemsParent->object().getAllInChildren<consoleItemSlot>();
  // One slot for each listed item, so hidden items get no slot either.
  EXPECT_EQ(slots.size(), m->allItems.size());
  EXPECT_EQ(m->allVehicles.size(), 5u);

  // Uses the slot with this title, lets a frame pass and returns the item of the pickup that
  // appeared. Null means that the menu has no such entry or that nothing came of it.
  auto give = [&](const std::string& title) -> std::shared_ptr<Item> {
    for (auto* s : slots)
      if (s->item->title == title) {
        s->giveItem();
        frames(1);
        for (ItemScript* pickup : runtime->findAll<ItemScript>())
          if (pickup->item && pickup->item->title == title) return pickup->item;
      }
    return nullptr;
  };
  auto mag = std::dynamic_pointer_cast<MagazineItem>(give("Rifle Magazine"));
  ASSERT_TRUE(mag) << "a magazine is in the menu";
  EXPECT_EQ(mag->currentAmmo, mag->ammoCapcity);
  // Needed besides the comparison above, which an empty magazine with a capacity of 0 would also
  // meet.
  EXPECT_GT(mag->currentAmmo, 0);

  auto vehicles = m->vehiclesParent->object().getAllInChildren<VehicleSlot>();
  ASSERT_EQ(vehicles.size(), 5u);
  vehicles[0]->spawnVehicle();
  // Gives the car time to drop and come to rest before its place is measured.
  seconds(1);
  auto spawned = runtime->findAll<VehicleScript>();
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_FALSE(spawned[0]->data) << "creative vehicles are not recorded";
  EXPECT_TRUE(manager->allVehicles.empty()) << "nor counted";
  // The player stands at the origin, so five times its forward direction is itself the expected
  // position.
  EXPECT_NEAR((spawned[0]->object().position() - p.object().forward() * 5).magnitude(), 0, 0.5f);
}

TEST_F(Creative, OpeningAPanelFreesThePointerAndClosingItTakesItBack) {
  playerController& p = makePlayer({0, 0, 0});
  frames(1);
  engine::Object& button = *runtime->createTemplate("PanelButton");
  button.add<consoleMenuPanel>();
  engine::Object* tab = runtime->create("ItemMenu");
  engine::Object* row = runtime->create("Row");
  // A child that is in the row beforehand. Finding a single child after activation shows that it
  // was cleared away and that one button was made for the one panel.
  runtime->create("Stale", row);
  engine::Object* consoleObject = runtime->create("Console2");
  consoleObject->setActive(false);
  auto* console = consoleObject->add<CreativeConsoleManager>();
  console->pref_menuPanel = &button;
  console->panelParent = row;
  console->allPanels.push_back({"Items", nullptr, tab});
  consoleObject->setActive(true);
  frames(1);
  ASSERT_EQ(row->childCount(), 1);
  auto* panel = row->child(0)->get<consoleMenuPanel>();
  EXPECT_FALSE(tab->activeSelf());
  // The same handler opens and closes. The look lock and the cursor have to change together, or
  // the mouse would turn the view while pointing at the panel, or stay free after it is closed.
  panel->_onPress();
  EXPECT_TRUE(tab->activeSelf());
  EXPECT_TRUE(p.LookLocked);
  EXPECT_TRUE(engine::Runtime::current().service<engine::Input>().cursorVisible);
  panel->_onPress();
  EXPECT_FALSE(tab->activeSelf());
  EXPECT_FALSE(p.LookLocked);
  EXPECT_FALSE(engine::Runtime::current().service<engine::Input>().cursorVisible);
}

}  // namespace
