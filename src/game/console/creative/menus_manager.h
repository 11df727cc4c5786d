/*
 * Declares the layout constants, the references data files set, and the two lists that awake()
 * fills from the catalogue. Items and vehicles run in parallel: each has a slot template, a parent
 * for its entries, a menu transform to measure and hide, and a close button.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

class Item;

// The creative item and vehicle menus: an entry for every listed item and every vehicle template.
class MenusManager : public engine::Behaviour {
 public:
  // The menu's width divided by this, rounded down, gives the columns: 389 gives 2, 390 gives 3.
  static constexpr int columnWidth = 130;
  static constexpr int rowHeight = 160;
  // Added once to the height, whatever the row count, so a menu with no entries is still 260 high.
  static constexpr int menuMargin = 260;

  engine::Ref<engine::Object> pref_itemSlot;
  engine::Ref<engine::ui::RectTransform> itemsParent;
  engine::Ref<engine::ui::RectTransform> itemsMenuTransform;
  engine::Ref<engine::Animator> itemSpawnAnimator;
  // Rebuilt by buildItemsMenu() without hidden items; it is not reflected, so data files do not
  // set it.
  std::vector<std::shared_ptr<Item>> allItems;
  engine::Ref<engine::Object> pref_vehicleSlot;
  engine::Ref<engine::ui::RectTransform> vehiclesParent;
  engine::Ref<engine::ui::RectTransform> vehiclesMenuTransform;
  std::vector<engine::Ref<engine::Object>> allVehicles;
  engine::Ref<engine::ui::Button> itemsCloseButton;
  engine::Ref<engine::ui::Button> vehiclesCloseButton;

  template <class R>
  static void reflect(R& r) {
    r.field("pref_itemSlot", &MenusManager::pref_itemSlot)
        .field("itemsParent", &MenusManager::itemsParent)
        .field("itemsMenuTransform", &MenusManager::itemsMenuTransform)
        .field("itemSpawnAnimator", &MenusManager::itemSpawnAnimator)
        .field("pref_vehicleSlot", &MenusManager::pref_vehicleSlot)
        .field("vehiclesParent", &MenusManager::vehiclesParent)
        .field("vehiclesMenuTransform", &MenusManager::vehiclesMenuTransform)
        .field("itemsCloseButton", &MenusManager::itemsCloseButton)
        .field("vehiclesCloseButton", &MenusManager::vehiclesCloseButton);
  }

  // The height a menu of `width` takes for `entries`: only full rows count.
  static float menuHeight(float width, int entries);

  void awake() override;
  void hideItemsMenu();
  void hideVehiclesMenu();

 private:
  void buildItemsMenu();
  void buildVehiclesMenu();
};
