/*
 * Extends the item world with the shipped inventory screen and lets a test use it as a player
 * would, with keys and mouse clicks. The constructor replaces the plain hotbar cells, instantiates
 * the screen under the player and connects its cells and sections to the clothing manager, then
 * runs a frame. Helpers feed the input service and advance frames, so an action passes through
 * layout, hit testing and the button's own handler. Other helpers read back the open menu, the
 * cells and the grid.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/assets/catalogue.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/inventory/crafting_ui.h"
#include "game/inventory/inventory_tab_script.h"
#include "game/inventory/inventory_ui.h"
#include "game/items/item_fixture.h"

namespace testing_support {

// The player of the item world carrying the inventory screen as the game ships it, wired to the clothing
// manager the way the player template wires it, with hotbar cells of the screen's own kind on a HUD.
class ScreenWorld : public ItemWorld {
 protected:
  ScreenWorld() {
    // Sets both values, so the backpack has its 12 places before the first frame and keeps them
    // when that frame copies defaultSpace into space.
    inventory->defaultSpace = inventory->space = 12;
    auto& catalogue = engine::AssetCatalogue::get();
    engine::Object* hud = runtime->create("HUD", player);
    hud->add<engine::ui::Canvas>();
    // Loops over the addresses of the two members, so that assigning through the pointer makes the
    // hands manager use the new cell. The old object is destroyed first, while the member still
    // points at it.
    for (auto* slot : {&hands->Slot1, &hands->Slot2}) {
      runtime->destroyImmediate(&(*slot)->object());
      engine::Object* cell = engine::instantiate(catalogue.templateAt("UI/InventoryCell"), hud);
      *slot = cell->get<inventorySlot>();
      (*slot)->hotBarSlot = true;
    }
    hands->Slot1->object().get<engine::ui::RectTransform>()->anchoredPosition = {-80, -280};
    hands->Slot2->object().get<engine::ui::RectTransform>()->anchoredPosition = {80, -280};
    screenRoot = engine::instantiate(catalogue.templateAt("UI/InventoryScreen"), player);
    screen = screenRoot->get<InventoryUI>();
    tabs = screenRoot->get<InventoryTabScript>();
    crafting = screenRoot->get<craftingUI>();
    const std::string page = "Screen/BackpackPage/";
    const char* cells[] = {"Hat", "Shirt", "Vest", "Trousers", "Backpack"};
    // The names must stay in the order of the clothing kinds, from 0 for the hat to 4 for the
    // backpack, because clothingCell() uses the kind's value as the index.
    for (int i = 0; i < 5; ++i) clothes->EquipmentUISlots[i] = at(page + "Clothing/" + cells[i])->get<inventorySlot>();
    clothes->TopTab = at(page + "Sections/Content/ShirtSection");
    clothes->VestTab = at(page + "Sections/Content/VestSection");
    clothes->BottomTab = at(page + "Sections/Content/TrousersSection");
    clothes->BackPackTab = at(page + "Sections/Content/BagSection");
    clothes->inventorySlot = &catalogue.templateAt("UI/InventoryCell");
    clothes->backpackParent = runtime->create("Back", player);
    clothes->vestParent = runtime->create("Chest", player);
    clothes->hatParent = runtime->create("Head", player);
    // Runs last, because components do their first-frame set-up here and need the wiring above to
    // be complete.
    frames(1);
  }

  // Throws with the path in the message, so a renamed object in the screen's template fails by
  // name instead of as a null pointer later on.
  engine::Object* at(const std::string& path) const {
    engine::Object* found = screenRoot->find(path);
    if (!found) throw std::runtime_error("no " + path + " in the inventory screen");
    return found;
  }
  engine::ui::Button* button(const std::string& path) const { return at(path)->get<engine::ui::Button>(); }

  engine::Input& input() { return engine::Runtime::current().service<engine::Input>(); }
  // Down and up each get a frame of their own, so the game sees both changes and a second press of
  // the same key counts as a new one.
  void press(engine::Key key) {
    input().keyChanged(key, true);
    frames(1);
    input().keyChanged(key, false);
    frames(1);
  }
  // A mouse click in the middle of the object, as the UI lays it out now.
  void click(engine::Object& target) {
    // Objects made or moved since the last frame have no up-to-date position yet, and the click
    // would land beside them.
    runtime->service<engine::ui::UiSystem>().layout();
    Vec2 p = target.get<engine::ui::RectTransform>()->screenPosition();
    input().mouseMovedTo(p);
    input().mouseButtonChanged(0, true);
    frames(1);
    input().mouseButtonChanged(0, false);
    frames(1);
  }
  void click(inventorySlot* cell) { click(cell->object()); }
  // Does nothing if the screen is already open, so a test can call it at any point.
  void open() {
    if (!screen->isOpen()) press(engine::Key::B);
  }

  std::vector<std::string> menuLabels() const {
    std::vector<std::string> out;
    if (screen->actionsMenuObject)
      for (engine::Object* b : screen->actionsMenuObject->children())
        out.push_back(b->getInChildren<engine::ui::Text>()->text);
    return out;
  }
  void choose(const std::string& label) {
    // A failed assertion in a helper returns from the helper and not from the test, which goes on
    // after it.
    ASSERT_TRUE(screen->actionsMenuObject) << "no menu open for " << label;
    // Loops over a copy of the children, because the click runs frames in which the menu may close
    // and its own list change.
    for (engine::Object* b : std::vector<engine::Object*>(screen->actionsMenuObject->children()))
      if (b->getInChildren<engine::ui::Text>()->text == label) return click(*b);
    FAIL() << "no button " << label;
  }

  // A bad index throws instead of reading past the end. A negative one becomes a huge unsigned
  // number and throws too.
  inventorySlot* backpackCell(int index) const { return screen->allSlots.at(static_cast<std::size_t>(index)).get(); }
  inventorySlot* clothingCell(ClothingItem::clothingType type) const {
    return clothes->EquipmentUISlots[static_cast<std::size_t>(type)].get();
  }
  float gridOffset() const {
    return screen->inventoryContentGrid->get<engine::ui::RectTransform>()->offsetMin().y;
  }
  // Goes by full() and not by a count, so it also fills the places that worn clothing adds. A
  // refused add ends the loop through the assertion, which would otherwise never finish.
  void fillBackpack() {
    while (!inventory->full()) ASSERT_TRUE(inventory->addItem(recordedCopyOf("Nails")));
  }

  engine::Object* screenRoot = nullptr;
  InventoryUI* screen = nullptr;
  InventoryTabScript* tabs = nullptr;
  craftingUI* crafting = nullptr;
};

}  // namespace testing_support
