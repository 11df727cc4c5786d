/*
 * Declares the tab switcher of the inventory screen. Each mode has a canvas, a button and an image
 * that belong together, and switchMode makes the canvases and image colours match Mode.
 */
#pragma once
#include "common/color.h"
#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

class craftingUI;

// The three tabs of the inventory screen: the backpack, the item recipes and the structure recipes.
class InventoryTabScript : public engine::Behaviour {
 public:
  // The values are positions in the names list at the end: building = 2 is names[2]. Keep both in
  // the same order.
  enum class InventoryTabMode { inventory = 0, crafting = 1, building = 2 };

  // Setting this alone changes nothing on the screen; switchMode has to follow.
  InventoryTabMode Mode = InventoryTabMode::inventory;
  // Not reflected, because awake looks it up on this object; it may be null, and the recipe tabs
  // then open without a recolour.
  engine::Ref<craftingUI> craftUI;
  engine::Ref<engine::ui::Canvas> craftingTab;
  engine::Ref<engine::ui::Canvas> buildingTab;
  engine::Ref<engine::ui::Canvas> inventoryTab;
  engine::Ref<engine::ui::Button> inventoryBtn;
  engine::Ref<engine::ui::Button> craftingBtn;
  engine::Ref<engine::ui::Button> buildingBtn;
  engine::Ref<engine::ui::Image> inventoryImg;
  engine::Ref<engine::ui::Image> craftingImg;
  engine::Ref<engine::ui::Image> buildingImg;
  // Tint for the open tab's image; the other two get inactiveColor.
  Color activeColor = Color::white();
  Color inactiveColor = Color::gray();
  static engine::Ref<InventoryTabScript> instance;

  template <class R>
  static void reflect(R& r) {
    r.field("Mode", &InventoryTabScript::Mode)
        .field("craftingTab", &InventoryTabScript::craftingTab)
        .field("buildingTab", &InventoryTabScript::buildingTab)
        .field("inventoryTab", &InventoryTabScript::inventoryTab)
        .field("inventoryBtn", &InventoryTabScript::inventoryBtn)
        .field("craftingBtn", &InventoryTabScript::craftingBtn)
        .field("buildingBtn", &InventoryTabScript::buildingBtn)
        .field("inventoryImg", &InventoryTabScript::inventoryImg)
        .field("craftingImg", &InventoryTabScript::craftingImg)
        .field("buildingImg", &InventoryTabScript::buildingImg)
        .field("activeColor", &InventoryTabScript::activeColor)
        .field("inactiveColor", &InventoryTabScript::inactiveColor);
  }

  void awake() override;
  // Binds the tab buttons.
  void start() override;

  void inventoryMode();
  void craftingMode();
  void buildingMode();
  // Can be called again with Mode unchanged, which on a recipe tab refreshes the colours of the
  // counts.
  void switchMode();
};

// Has to grow with the enum: a fourth mode needs a fourth name and an array size of 4, besides its
// own case in switchMode.
template <>
struct engine::EnumNames<InventoryTabScript::InventoryTabMode> {
  static constexpr std::array<std::string_view, 3> names{"inventory", "crafting", "building"};
};
